// Every kind of line the program prints on the terminal, in one style: the
// program's name and ": ", then a reason in lower case; options with their
// dashes; format names in capitals; after a usage mistake, a line pointing
// to --help.
#include "app/CommandLine.h"
#include "formats/Refusals.h"
#include "formats/SizeLimitFailure.h"
#include "messages/FailureReason.h"
#include "messages/Messages.h"
#include "messages/SystemReason.h"
#include "pictures/WritableFormats.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>

#include <cerrno>
#include <functional>
#include <ostream>
#include <string>

namespace {

// The program's name also stands in SetUpTestSuite() and in refusal(); change the three together.
const QString Prefix = QStringLiteral("kelvane-bitmap: ");
const QString HelpPointer = QStringLiteral("Try 'kelvane-bitmap --help'.");

struct MessageCase
{
    const char *name;
    // A function, so that the message is made while the test runs, after SetUpTestSuite() has set
    // the application name. A finished string would be made with the table, before that.
    std::function<QString()> line;
    QString expected;

    // GoogleTest finds this through the argument's type; without it, a case would be printed as
    // its raw bytes.
    friend void PrintTo(const MessageCase &value, std::ostream *out) { *out << value.name; }
};

class MessageStyleTest : public ::testing::TestWithParam<MessageCase>
{
protected:
    // Runs once, before the first case of this suite. The setter is static, so no QCoreApplication
    // object is needed.
    static void SetUpTestSuite() { QCoreApplication::setApplicationName(QStringLiteral("kelvane-bitmap")); }
};

QString refusal(const QByteArrayList &arguments)
{
    // The program's name goes first, where argv[0] stands on a real command line.
    return app::readCommandLine(QByteArrayList{"kelvane-bitmap"} + arguments).text;
}

// The reason: what follows the last ": " of the first line that is not
// inside quotes.
QString reasonOf(const QString &line)
{
    // Drops the line pointing to --help, which is no part of the reason.
    const QString first = line.section(QLatin1Char('\n'), 0, 0);
    QString unquoted = first;
    // Emptying the quotes keeps a ": " inside a file name from being taken for the separator:
    // "cannot open picture 'a: b.png': permission denied" still gives "permission denied". Names
    // quoted within the reason come out empty too, as in "unknown option ''; did you mean ''?".
    unquoted.replace(QRegularExpression(QStringLiteral("'[^']*'")), QStringLiteral("''"));
    return unquoted.mid(unquoted.lastIndexOf(QStringLiteral(": ")) + 2);
}

TEST_P(MessageStyleTest, IsInTheOneStyle)
{
    const MessageCase &c = GetParam();
    const QString line = c.line();
    // The exact text is compared first. The checks after it hold for every row whatever its
    // expected text, so a new row that spells out a message in another style fails as well.
    // Comparing as std::string makes a failure show readable text.
    EXPECT_EQ(line.toStdString(), c.expected.toStdString());
    EXPECT_TRUE(line.startsWith(Prefix)) << line.toStdString();
    // A reason begins in lower case, or with an option or a quoted name.
    const QString reason = reasonOf(line);
    // Ends the test here on an empty reason, since the next check reads its first character.
    ASSERT_FALSE(reason.isEmpty()) << line.toStdString();
    // GIF is the one capitalised beginning let through; a row whose reason starts with another
    // format's name needs adding here.
    EXPECT_TRUE(reason[0].isLower() || reason[0] == QLatin1Char('-') || reason[0] == QLatin1Char('\'') ||
                reason.startsWith(QStringLiteral("GIF")))
        << line.toStdString();
    // Options keep their dashes: no option word quoted bare.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("option '[a-z]")).match(line).hasMatch()) << line.toStdString();
    // No format named in lower case before "pictures".
    EXPECT_FALSE(QRegularExpression(QStringLiteral("\\b(png|gif|bmp|jpe?g|ico|cur|[xp][bgpm]m) pictures")).match(line).hasMatch())
        << line.toStdString();
}

QString cannotOpen(const QString &picture, const QString &reason)
{
    return messages::cannotOpenPictureMessage(picture, reason);
}

// The rows made by refusal() expect the pointer to --help on a second line; failures with a
// picture or an output file are a single line. EACCES reads the same for reading and writing,
// while EIO on reading is wrapped in words of the program's own, with the system's in brackets.
INSTANTIATE_TEST_SUITE_P(
    Lines, MessageStyleTest,
    ::testing::Values(
        MessageCase{"UsageMistake", [] { return refusal({"a.png", "b.png"}); },
                    Prefix + "give one picture at a time, or several with --output-dir FOLDER\n" + HelpPointer},
        MessageCase{"MissingValue", [] { return refusal({"--angle"}); },
                    Prefix + "--angle needs a whole number of degrees\n" + HelpPointer},
        MessageCase{"UnknownOptionWithAHint", [] { return refusal({"--angel", "30"}); },
                    Prefix + "unknown option '--angel'; did you mean '--angle'?\n" + HelpPointer},
        MessageCase{"UnknownOption", [] { return refusal({"--colour"}); },
                    Prefix + "unknown option '--colour'\n" + HelpPointer},
        MessageCase{"OpenFailure",
                    [] { return cannotOpen(QStringLiteral("cat.jpg"), messages::systemReason(EACCES, messages::Access::Reading)); },
                    Prefix + "cannot open picture 'cat.jpg': permission denied"},
        MessageCase{"OpenFailureInTheSystemsWords",
                    [] { return cannotOpen(QStringLiteral("cat.jpg"), messages::systemReason(EIO, messages::Access::Reading)); },
                    Prefix + "cannot open picture 'cat.jpg': it cannot be read (input/output error)"},
        MessageCase{"WriteFailure",
                    [] { return messages::cannotWriteMessage(QStringLiteral("out.png"), messages::systemReason(EACCES, messages::Access::Writing)); },
                    Prefix + "cannot write 'out.png': permission denied"},
        MessageCase{"WriteFailureInTheSystemsWords",
                    [] { return messages::cannotWriteMessage(QStringLiteral("out.png"), messages::systemReason(EISDIR, messages::Access::Writing)); },
                    Prefix + "cannot write 'out.png': is a directory"},
        MessageCase{"WriteFailureInQtsWords",
                    [] { return messages::cannotWriteMessage(QStringLiteral("out.jpg"), messages::asReason(QStringLiteral("Unable to write image data."))); },
                    Prefix + "cannot write 'out.jpg': unable to write image data"},
        MessageCase{"FormatList",
                    [] {
                        // Up to the list, which depends on Qt's plugins.
                        const QString line = messages::cannotWriteMessage(
                            QStringLiteral("out.gif"), pictures::unwritableFormatFailure(QStringLiteral("gif")));
                        // The 4 keeps "can:" and drops the space after it. With the space,
                        // reasonOf() would find its last ": " there and return an empty reason.
                        return line.left(line.indexOf(QStringLiteral("can: ")) + 4);
                    },
                    Prefix + "cannot write 'out.gif': GIF pictures cannot be written; these formats can:"},
        MessageCase{"SizeLimit",
                    [] { return messages::cannotOpenPictureMessage(QStringLiteral("wide.png"), formats::tooLarge(20000, 100)); },
                    Prefix + "cannot open picture 'wide.png': the picture is 20000 x 100 pixels; its width is larger than 16384"},
        MessageCase{"WrittenTwice",
                    [] { return messages::writtenTwiceMessage(QStringLiteral("out/cat.png"), QStringLiteral("b/cat.png"), QStringLiteral("a/cat.jpg")); },
                    Prefix + "cannot write 'out/cat.png' for 'b/cat.png': the picture 'a/cat.jpg', given earlier, is "
                             "written under that name"}),
    [](const ::testing::TestParamInfo<MessageCase> &info) { return std::string(info.param.name); });

// The formats that can be written are named in capitals, as in "GIF
// pictures".
TEST(WritableFormatsTest, NamedInCapitals)
{
    // Which formats are listed depends on Qt's plugins, so only PNG and BMP are required by name.
    const QStringList names = pictures::writableFormatNames();
    EXPECT_TRUE(names.contains(QStringLiteral("PNG"))) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("BMP"))) << names.join(' ').toStdString();
    for (const QString &name : names)
        EXPECT_EQ(name, name.toUpper());
    // The expected list is built from the same names, so this holds with whatever plugins are
    // installed, and checks that the message keeps their order and puts ", " between them.
    EXPECT_EQ(messages::failureReason(pictures::unwritableFormatFailure(QStringLiteral("gif"))),
              QStringLiteral("GIF pictures cannot be written; these formats can: ") + names.join(QStringLiteral(", ")));
}

// Reasons in another's words, as the messages write them.
TEST(AsReasonTest, StartsInLowerCaseUnlessANameDoes)
{
    // A first word in capitals, such as PNG or I/O, stays as it is, while "Input/output" loses its
    // capital. I/O has a slash as its second character, so looking there for another capital would
    // not be enough to spare it. Outer spaces and a closing full stop go, and an empty text stays
    // empty.
    const struct
    {
        const char *text;
        const char *reason;
    } table[] = {
        {"Permission denied", "permission denied"},
        {"Unable to write image data.", "unable to write image data"},
        {"Input/output error", "input/output error"},
        {"PNG file corrupted by ASCII conversion", "PNG file corrupted by ASCII conversion"},
        {"I/O error", "I/O error"},
        {"  Killed  ", "killed"},
        {"already lower case", "already lower case"},
        {"", ""},
    };
    for (const auto &row : table)
        EXPECT_EQ(messages::asReason(QString::fromLatin1(row.text)).toStdString(), row.reason) << row.text;
}

struct SizeLimitCase
{
    const char *name;
    // Wider than int, so that a row can hold 1LL << 40.
    long long width;
    long long height;
    // Empty for a size that is accepted.
    QString expected;

    friend void PrintTo(const SizeLimitCase &value, std::ostream *out) { *out << value.name; }
};

class SizeLimitReasonTest : public ::testing::TestWithParam<SizeLimitCase>
{
};

// The terminal's reason a picture of `width` x `height` is refused for
// under `limits`; empty when it is not.
QString sizeLimitReason(long long width, long long height, formats::PictureSizeLimits limits)
{
    const std::optional<messages::Failure> failure = formats::sizeLimitFailure(width, height, limits);
    return failure ? messages::failureReason(*failure) : QString();
}

// The limits the program is moving to: 16384 a side, 100 million pixels.
constexpr formats::PictureSizeLimits Limits{16384, 100000000};

// The limits are passed in, so the table does not depend on the program's default ones.
TEST_P(SizeLimitReasonTest, NamesTheLimitPassed)
{
    const SizeLimitCase &c = GetParam();
    EXPECT_EQ(sizeLimitReason(c.width, c.height, Limits).toStdString(), c.expected.toStdString());
}

// Sides come before the pixel count: 20000 x 30000 is 600 million pixels, yet only its sides are
// named. Both limits may be reached but not passed: 10000 x 10000 is exactly 100 million and
// accepted, 10001 x 10000 is 10000 more and refused. A side of 16384 is allowed, but its square,
// 268435456 pixels, is not. In the last row the product would be 2 to the power 80, too large for
// 64 bits, so the sides must settle it.
INSTANTIATE_TEST_SUITE_P(
    Table, SizeLimitReasonTest,
    ::testing::Values(
        SizeLimitCase{"TooWide", 20000, 100, "the picture is 20000 x 100 pixels; its width is larger than 16384"},
        SizeLimitCase{"TooTall", 100, 16385, "the picture is 100 x 16385 pixels; its height is larger than 16384"},
        SizeLimitCase{"BothSides", 20000, 30000, "the picture is 20000 x 30000 pixels; its width and height are larger than 16384"},
        SizeLimitCase{"TooManyPixels", 10001, 10000, "the picture is 10001 x 10000 pixels; it has more than 100 million pixels"},
        SizeLimitCase{"LargestSquare", 16384, 16384, "the picture is 16384 x 16384 pixels; it has more than 100 million pixels"},
        SizeLimitCase{"ExactlyTheMostPixels", 10000, 10000, {}},
        SizeLimitCase{"LargestSideThin", 16384, 1, {}},
        SizeLimitCase{"Small", 1, 1, {}},
        SizeLimitCase{"FarTooLargeWithoutOverflow", 1LL << 40, 1LL << 40,
                      "the picture is 1099511627776 x 1099511627776 pixels; its width and height are larger than 16384"}),
    [](const ::testing::TestParamInfo<SizeLimitCase> &info) { return std::string(info.param.name); });

// A pixel limit that is no round number of millions is given as it is.
TEST(SizeLimitReasonTest, PixelLimitNotInMillions)
{
    // 4096 x 4097 is one row of 4096 pixels over the limit of 16777216, and both sides are under
    // 8192, so only the pixel count can be named.
    EXPECT_EQ(sizeLimitReason(4096, 4097, {8192, 4096 * 4096}).toStdString(),
              "the picture is 4096 x 4097 pixels; it has more than 16777216 pixels");
}

} // namespace
