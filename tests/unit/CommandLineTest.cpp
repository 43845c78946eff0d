#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <optional>
#include <ostream>
#include <string>

namespace {

using Action = app::Invocation::Action;

struct CommandLineCase
{
    const char *name;
    QByteArrayList arguments; // after the program's name
    Action action;
    // For Refuse, the whole line; for PrintText, how it begins.
    QString text = {};
    // For OpenWindow and Render: the picture's bytes, if one is named.
    std::optional<QByteArray> picture = std::nullopt;
    // For Render.
    std::int64_t angle = 0;
    QString output = {};

    friend void PrintTo(const CommandLineCase &value, std::ostream *out) { *out << value.name; }
};

class ReadCommandLineTest : public ::testing::TestWithParam<CommandLineCase>
{
protected:
    static void SetUpTestSuite()
    {
        QCoreApplication::setApplicationName(QStringLiteral("kelvane-bitmap"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    }
};

std::optional<QByteArray> bytesOf(const std::optional<std::filesystem::path> &path)
{
    if (!path)
        return std::nullopt;
    return QByteArray::fromStdString(path->native());
}

TEST_P(ReadCommandLineTest, ReadsWhatItAsksFor)
{
    const CommandLineCase &c = GetParam();
    const app::Invocation invocation = app::readCommandLine(QByteArrayList{"kelvane-bitmap"} + c.arguments);
    ASSERT_EQ(invocation.action, c.action) << invocation.text.toStdString();
    switch (c.action) {
    case Action::Refuse:
        EXPECT_EQ(invocation.text, c.text);
        break;
    case Action::PrintText:
        EXPECT_TRUE(invocation.text.startsWith(c.text)) << invocation.text.toStdString();
        break;
    case Action::OpenWindow:
        EXPECT_EQ(bytesOf(invocation.picture), c.picture);
        break;
    case Action::Render:
        EXPECT_EQ(bytesOf(invocation.batch.picture), c.picture);
        EXPECT_EQ(invocation.batch.angle, c.angle);
        EXPECT_EQ(invocation.batch.output, c.output);
        break;
    }
}

const QString LimitMessage =
    QStringLiteral("kelvane-bitmap: --angle takes at most 9007199254740992 degrees either way, not '%1'");

INSTANTIATE_TEST_SUITE_P(
    Table, ReadCommandLineTest,
    ::testing::Values(
        CommandLineCase{"Nothing", {}, Action::OpenWindow},
        CommandLineCase{"Picture", {"cat.png"}, Action::OpenWindow, {}, QByteArray("cat.png")},
        CommandLineCase{"PictureNamedNotInUtf8", {"caf\xe9 \xff.png"}, Action::OpenWindow, {},
                        QByteArray("caf\xe9 \xff.png")},
        CommandLineCase{"PictureNamedInUtf8", {"caf\xc3\xa9 \xf0\x90\x82\x80.png"}, Action::OpenWindow, {},
                        QByteArray("caf\xc3\xa9 \xf0\x90\x82\x80.png")},
        CommandLineCase{"EmptyPicture", {""}, Action::Refuse,
                        "kelvane-bitmap: cannot open picture '': the name is empty"},
        CommandLineCase{"TwoPictures", {"a.png", "b.png"}, Action::Refuse,
                        "kelvane-bitmap: give one picture at a time"},
        CommandLineCase{"TwoPicturesInABatch", {"--output", "o.png", "a.png", "b.png"}, Action::Refuse,
                        "kelvane-bitmap: give one picture at a time"},
        CommandLineCase{"Render", {"--angle", "30", "--output", "o.png", "cat.png"}, Action::Render, {},
                        QByteArray("cat.png"), 30, "o.png"},
        CommandLineCase{"RenderWithEquals", {"--angle=-46", "--output=o.bmp"}, Action::Render, {}, {}, -46,
                        "o.bmp"},
        CommandLineCase{"RenderWithoutAngle", {"--output", "o.png"}, Action::Render, {}, {}, 0, "o.png"},
        CommandLineCase{"RenderOfAPictureNamedNotInUtf8", {"--output", "o.png", "\xe9.png"}, Action::Render, {},
                        QByteArray("\xe9.png"), 0, "o.png"},
        CommandLineCase{"LargestAngle", {"--angle", "9007199254740992", "--output", "o.png"}, Action::Render, {},
                        {}, std::int64_t(1) << 53, "o.png"},
        CommandLineCase{"SmallestAngle", {"--angle", "-9007199254740992", "--output", "o.png"}, Action::Render, {},
                        {}, -(std::int64_t(1) << 53), "o.png"},
        CommandLineCase{"AngleAboveTheLimit", {"--angle", "9007199254740993", "--output", "o.png"}, Action::Refuse,
                        LimitMessage.arg("9007199254740993")},
        CommandLineCase{"AngleBelowTheLimit", {"--angle", "-9007199254740993", "--output", "o.png"}, Action::Refuse,
                        LimitMessage.arg("-9007199254740993")},
        CommandLineCase{"AngleBeyondInt64", {"--angle", "99999999999999999999", "--output", "o.png"},
                        Action::Refuse, LimitMessage.arg("99999999999999999999")},
        CommandLineCase{"AngleNotWhole", {"--angle", "1.5", "--output", "o.png"}, Action::Refuse,
                        "kelvane-bitmap: --angle takes a whole number of degrees, not '1.5'"},
        CommandLineCase{"AngleNotANumber", {"--angle", "thirty", "--output", "o.png"}, Action::Refuse,
                        "kelvane-bitmap: --angle takes a whole number of degrees, not 'thirty'"},
        CommandLineCase{"AngleEmpty", {"--angle", "", "--output", "o.png"}, Action::Refuse,
                        "kelvane-bitmap: --angle takes a whole number of degrees, not ''"},
        CommandLineCase{"AngleTwice", {"--angle", "30", "--angle", "40", "--output", "o.png"}, Action::Refuse,
                        "kelvane-bitmap: give --angle only once"},
        CommandLineCase{"OutputTwice", {"--output", "a.png", "--output", "b.png"}, Action::Refuse,
                        "kelvane-bitmap: give --output only once"},
        CommandLineCase{"AngleWithoutOutput", {"--angle", "30"}, Action::Refuse,
                        "kelvane-bitmap: --angle needs --output FILE to write the render to"},
        CommandLineCase{"EmptyOutput", {"--output", ""}, Action::Refuse,
                        "kelvane-bitmap: --output needs the name of the file to write"},
        CommandLineCase{"EmptyOutputWithAngle", {"--angle", "30", "--output="}, Action::Refuse,
                        "kelvane-bitmap: --output needs the name of the file to write"},
        CommandLineCase{"OutputNamedNotInUtf8", {"--output", "\xe9.png"}, Action::Refuse,
                        QString::fromUtf8("kelvane-bitmap: cannot write '\xef\xbf\xbd.png': its name is not valid UTF-8")},
        CommandLineCase{"OutputWithoutValue", {"--output"}, Action::Refuse,
                        "kelvane-bitmap: Missing value after '--output'."},
        CommandLineCase{"UnknownOption", {"--angel", "30"}, Action::Refuse,
                        "kelvane-bitmap: Unknown option 'angel'."},
        CommandLineCase{"Help", {"--help"}, Action::PrintText, "Usage: kelvane-bitmap [options] [PICTURE]\n"},
        CommandLineCase{"HelpShort", {"-h"}, Action::PrintText, "Usage: kelvane-bitmap [options] [PICTURE]\n"},
        CommandLineCase{"HelpAll", {"--help-all"}, Action::PrintText, "Usage: kelvane-bitmap [options] [PICTURE]\n"},
        CommandLineCase{"HelpAmongOthers", {"--angle", "30", "--help"}, Action::PrintText,
                        "Usage: kelvane-bitmap [options] [PICTURE]\n"},
        CommandLineCase{"Version", {"--version"}, Action::PrintText, "kelvane-bitmap 1.2.3"}),
    [](const ::testing::TestParamInfo<CommandLineCase> &info) { return std::string(info.param.name); });

// Every way of asking for help gives the same text, which names the angle's
// limit.
TEST_F(ReadCommandLineTest, HelpIsOneText)
{
    const QString help = app::readCommandLine({"kelvane-bitmap", "--help"}).text;
    EXPECT_TRUE(help.contains(QStringLiteral("--angle <degrees>")));
    EXPECT_TRUE(help.contains(QStringLiteral("-2^53 to")));
    EXPECT_TRUE(help.contains(QStringLiteral("--output <file>")));
    for (const char *asking : {"-h", "--help-all"})
        EXPECT_EQ(app::readCommandLine({"kelvane-bitmap", QByteArray(asking)}).text, help) << asking;
}

} // namespace
