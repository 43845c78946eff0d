/*
 * Feeds argument lists to app::readCommandLine and compares the invocation it returns with the one
 * expected. A table row holds the arguments, the action they should lead to and the values that go
 * with that action; the parameterised test runs once per row and, after the action has matched,
 * compares just the values belonging to it. The fixture sets the application's name and version
 * before any row runs, because the version text is among the expected results. File names are
 * compared as raw bytes, so that names in no valid encoding are covered too. A separate test at
 * the end holds the spellings of the help option to one text.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <optional>
#include <ostream>
#include <string>

namespace {

using Action = app::Invocation::Action;

// One row of the table. Rows fill the fields by position and stop after the last one they need:
// "Nothing" gives three values and leaves the rest to the defaults below. To reach a later field a
// row must write out all those before it, and there `{}` means an empty value, not the field's
// default: `{}` for `format` would be an empty string, which is why such rows repeat "png". A
// field inserted in the middle shifts the values of the rows that reach past it, so add new ones
// at the end.
struct CommandLineCase
{
    // Becomes the last part of the test's name, as in ReadsWhatItAsksFor/LargestAngle. GoogleTest
    // needs it to be unique in the table and free of spaces and punctuation.
    const char *name;
    // Bytes rather than QString, since a file name on the command line need not be valid UTF-8:
    // "caf\xe9 \xff.png" has to reach the reader unchanged, and decoding it to a QString would put
    // U+FFFD in place of the stray bytes.
    QByteArrayList arguments; // after the program's name
    Action action;
    // For Refuse, the first line (the second points to --help: every refusal
    // is a usage mistake); for PrintText, how it begins.
    QString text = {};
    // For OpenWindow and Render: the picture's bytes, if one is named.
    std::optional<QByteArray> picture = std::nullopt;
    // For Render and RenderFolder.
    std::int64_t angle = 0;
    // The file for Render. A QString, unlike the pictures' names: an output name that is not valid
    // UTF-8 is refused, so no bytes can be lost here.
    QString output = {};
    // For RenderFolder: the folder is `output`.
    QByteArrayList pictures = {};
    // Also what is expected when --format is not given. The expected name is in lower case even if
    // it was typed otherwise: "JPG" is to arrive as "jpg".
    QString format = QStringLiteral("png");
    // Nothing unless --force is given, which should turn it into Existing.
    batch::FolderRender::Replace replace = batch::FolderRender::Replace::Nothing;
    // For OpenWindow: the angle it opens at, if --angle gives one.
    std::optional<std::int64_t> windowAngle = std::nullopt;
    // For Render and RenderFolder.
    drawing::ViewCrop crop = drawing::ViewCrop::View;
    // Red lies in the lowest byte, then green, then blue, the reverse of the order in which a
    // colour is typed: "#336699" is expected as 0x00996633, with red 0x33, green 0x66 and blue
    // 0x99. The top byte is 0 for the opaque colours in the table, so white is 0x00FFFFFF. Black
    // stands for a command line without --background.
    raster::Colour background = raster::Black;

    // GoogleTest finds this by argument-dependent lookup when it describes the parameter of a
    // failed test. Without it the row would be printed as a dump of its bytes.
    friend void PrintTo(const CommandLineCase &value, std::ostream *out) { *out << value.name; }
};

// Serves both the table's TEST_P and the TEST_F at the end. Only the former has a parameter:
// GetParam() called from a TEST_F ends the program with a failed check, so whatever is set up here
// must not depend on a row.
class ReadCommandLineTest : public ::testing::TestWithParam<CommandLineCase>
{
protected:
    // Runs once before the first test of a suite, not before each row. GoogleTest counts the
    // table's instantiation and the plain TEST_F as two suites, so it can run twice in one
    // process, which does no harm as it sets the same values again.
    static void SetUpTestSuite()
    {
        // Both setters are static and work without a QCoreApplication object, so the tests need
        // not create one. The values last as long as the process.
        QCoreApplication::setApplicationName(QStringLiteral("kelvane-bitmap"));
        // The "Version" row expects exactly this number after the program's name; change the two
        // together.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    }
};

// The bytes of a path as the system stores them, in a type that GoogleTest can compare with a
// row's `picture`. Nothing is decoded on the way, so a name holding the lone byte 0xE9 compares
// equal only if the reader kept that byte.
std::optional<QByteArray> bytesOf(const std::optional<std::filesystem::path> &path)
{
    // No picture stays distinct from a picture with an empty name: the first is nullopt, the
    // second would be an empty QByteArray, and the two compare unequal.
    if (!path)
        return std::nullopt;
    return QByteArray::fromStdString(path->native());
}

// Reads one row's arguments and checks the result in two steps, first the action and then the
// values that mean something for that action.
TEST_P(ReadCommandLineTest, ReadsWhatItAsksFor)
{
    const CommandLineCase &c = GetParam();
    // The reader takes the list as main() receives it, with the program's name first. The rows
    // leave that element out, so it is put in front here; without it the first argument would
    // stand in the name's place.
    const app::Invocation invocation = app::readCommandLine(QByteArrayList{"kelvane-bitmap"} + c.arguments);
    // ASSERT rather than EXPECT: with the wrong action the comparisons below would only add
    // misleading failures. The text is printed because, when a row is refused unexpectedly, it
    // says why.
    ASSERT_EQ(invocation.action, c.action) << invocation.text.toStdString();
    // Fields that belong to another action are not compared, so a value put in the wrong field of
    // a row goes unnoticed. There is no default label: a compiler that checks switches over
    // enumerations can then report an action added without a case, which would otherwise pass on
    // its action alone.
    switch (c.action) {
    case Action::Refuse:
        // The whole text must match, both lines, so a row need not repeat the hint about --help.
        // Both sides become std::string so that a failure shows readable text.
        EXPECT_EQ(invocation.text.toStdString(), (c.text + "\nTry 'kelvane-bitmap --help'.").toStdString());
        break;
    case Action::PrintText:
        // Only the beginning is compared, as the help is long. An empty `text` would match
        // anything, so a PrintText row has to give one.
        EXPECT_TRUE(invocation.text.startsWith(c.text)) << invocation.text.toStdString();
        break;
    case Action::OpenWindow:
        // Without a picture both sides are nullopt. Standard input is no special case at this
        // stage: "-" is expected to come through as that one byte.
        EXPECT_EQ(bytesOf(invocation.picture), c.picture);
        // Optional on both sides, so that a window opened without --angle (nullopt) is told apart
        // from one opened with --angle 0.
        EXPECT_EQ(invocation.windowAngle, c.windowAngle);
        break;
    case Action::Render:
        EXPECT_EQ(bytesOf(invocation.batch.picture), c.picture);
        // A plain number, unlike the window's angle: a render without --angle is expected to have
        // 0, just as with --angle 0.
        EXPECT_EQ(invocation.batch.angle, c.angle);
        EXPECT_EQ(invocation.batch.output, c.output);
        EXPECT_EQ(invocation.batch.crop, c.crop);
        EXPECT_EQ(invocation.batch.background, c.background);
        break;
    // The braces confine the list below to this case; C++ allows no jump to a later label past its
    // initialisation.
    case Action::RenderFolder: {
        QByteArrayList pictures;
        // Turned into bytes one by one for the same reason as in bytesOf(): "\xe9.png" has to
        // arrive as it was given.
        for (const std::filesystem::path &picture : invocation.folder.pictures)
            pictures << QByteArray::fromStdString(picture.native());
        // Comparing the lists checks their number and order too: "a.png" before "b/c.jpg", as they
        // were typed.
        EXPECT_EQ(pictures, c.pictures);
        EXPECT_EQ(invocation.folder.angle, c.angle);
        EXPECT_EQ(invocation.folder.folder, c.output);
        EXPECT_EQ(invocation.folder.format, c.format);
        EXPECT_EQ(invocation.folder.replace, c.replace);
        // The crop and the background are held separately for a folder and for a single picture,
        // so each case checks its own copy. An option that applies to both needs a comparison in
        // both.
        EXPECT_EQ(invocation.folder.crop, c.crop);
        EXPECT_EQ(invocation.folder.background, c.background);
        break;
    }
    }
}

// Expected with and without --output: a second picture is refused both for the window and for a
// single render, and only --output-dir takes several.
const QString TwoPicturesMessage =
    QStringLiteral("kelvane-bitmap: give one picture at a time, or several with --output-dir FOLDER");

// The limit is 2^53, which the row "LargestAngle" writes as std::int64_t(1) << 53. `%1` is
// replaced by the number as typed, not as parsed: 99999999999999999999 does not fit in 64 bits,
// yet must be quoted in full in this same message, rather than be called not a whole number.
const QString LimitMessage =
    QStringLiteral("kelvane-bitmap: --angle takes at most 9007199254740992 degrees either way, not '%1'");

// The rows come in pairs around each limit and spelling: 9007199254740992 is accepted and
// 9007199254740993 refused, and a value may follow its option as the next argument or after "=".
// Help is expected even among other options. In names with bytes such as "\xe9.png" the escape
// ends at the first character that is no hexadecimal digit, here the dot; a letter from a to f
// right after it would be taken into the escape. Refusals show such a byte as U+FFFD, written
// "\xef\xbf\xbd" and decoded with QString::fromUtf8.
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
        CommandLineCase{"TwoPictures", {"a.png", "b.png"}, Action::Refuse, TwoPicturesMessage},
        CommandLineCase{"TwoPicturesInABatch", {"--output", "o.png", "a.png", "b.png"}, Action::Refuse,
                        TwoPicturesMessage},
        CommandLineCase{"StandardInput", {"-"}, Action::OpenWindow, {}, QByteArray("-")},
        CommandLineCase{"RenderOfStandardInput", {"--output", "o.png", "-"}, Action::Render, {}, QByteArray("-"), 0,
                        "o.png"},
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
        // Without an output the window opens at the angle, with the built-in picture or a named one.
        CommandLineCase{"AngleWithoutOutput", {"--angle", "30"}, Action::OpenWindow, {}, {}, 0, {}, {},
                        QStringLiteral("png"), batch::FolderRender::Replace::Nothing, 30},
        CommandLineCase{"AngleAndPicture", {"--angle=-7", "cat.png"}, Action::OpenWindow, {}, QByteArray("cat.png"),
                        0, {}, {}, QStringLiteral("png"), batch::FolderRender::Replace::Nothing, -7},
        CommandLineCase{"WindowAtTheLargestAngle", {"cat.png", "--angle", "-9007199254740992"}, Action::OpenWindow,
                        {}, QByteArray("cat.png"), 0, {}, {}, QStringLiteral("png"),
                        batch::FolderRender::Replace::Nothing, -9007199254740992},
        CommandLineCase{"WindowAngleAboveTheLimit", {"--angle", "9007199254740993", "cat.png"}, Action::Refuse,
                        LimitMessage.arg(QStringLiteral("9007199254740993"))},
        CommandLineCase{"Folder", {"--angle", "30", "--output-dir", "out", "a.png", "b/c.jpg"}, Action::RenderFolder,
                        {}, {}, 30, "out", {"a.png", "b/c.jpg"}},
        CommandLineCase{"FolderWithEquals", {"--output-dir=out", "--angle=-2", "a.png"}, Action::RenderFolder, {}, {},
                        -2, "out", {"a.png"}},
        CommandLineCase{"FolderOfPicturesNamedNotInUtf8", {"--output-dir", "out", "\xe9.png", "b.png"},
                        Action::RenderFolder, {}, {}, 0, "out", {"\xe9.png", "b.png"}},
        CommandLineCase{"FolderAsJpeg", {"--output-dir", "out", "--format", "JPG", "a.png"}, Action::RenderFolder, {},
                        {}, 0, "out", {"a.png"}, "jpg"},
        CommandLineCase{"FolderForced", {"--output-dir", "out", "--force", "a.png"}, Action::RenderFolder, {}, {}, 0,
                        "out", {"a.png"}, "png", batch::FolderRender::Replace::Existing},
        CommandLineCase{"CropPicture", {"--output", "o.png", "--crop", "picture"}, Action::Render, {}, {}, 0, "o.png", {},
                        "png", batch::FolderRender::Replace::Nothing, {}, drawing::ViewCrop::Picture},
        CommandLineCase{"CropView", {"--crop=view", "--output", "o.png"}, Action::Render, {}, {}, 0, "o.png"},
        CommandLineCase{"Background", {"--output", "o.png", "--background", "#336699"}, Action::Render, {}, {}, 0,
                        "o.png", {}, "png", batch::FolderRender::Replace::Nothing, {}, drawing::ViewCrop::View,
                        0x00996633},
        CommandLineCase{"FolderBackground", {"--output-dir", "out", "--background=white", "a.png"},
                        Action::RenderFolder, {}, {}, 0, "out", {"a.png"}, "png", batch::FolderRender::Replace::Nothing,
                        {}, drawing::ViewCrop::View, 0x00FFFFFF},
        CommandLineCase{"FolderCropInside", {"--output-dir", "out", "--crop=inside", "a.png"}, Action::RenderFolder,
                        {}, {}, 0, "out", {"a.png"}, "png", batch::FolderRender::Replace::Nothing, {},
                        drawing::ViewCrop::Inside},
        CommandLineCase{"CropUnknown", {"--output", "o.png", "--crop", "corner"}, Action::Refuse,
                        "kelvane-bitmap: --crop keeps view, picture or inside, not 'corner'"},
        CommandLineCase{"CropEmpty", {"--output", "o.png", "--crop="}, Action::Refuse,
                        "kelvane-bitmap: --crop needs what to keep: view, picture or inside"},
        CommandLineCase{"CropWithoutValue", {"--output", "o.png", "--crop"}, Action::Refuse,
                        "kelvane-bitmap: --crop needs what to keep: view, picture or inside"},
        CommandLineCase{"CropTwice", {"--output", "o.png", "--crop", "view", "--crop", "inside"}, Action::Refuse,
                        "kelvane-bitmap: give --crop only once"},
        CommandLineCase{"CropInTheWindow", {"--crop", "inside", "cat.png"}, Action::Refuse,
                        "kelvane-bitmap: --crop goes with --output or --output-dir"},
        CommandLineCase{"BackgroundNotAColour", {"--output", "o.png", "--background", "nope"}, Action::Refuse,
                        "kelvane-bitmap: --background takes a colour, such as white or #336699, not 'nope'"},
        CommandLineCase{"BackgroundTransparent", {"--output", "o.png", "--background=transparent"}, Action::Render,
                        {}, {}, 0, "o.png", {}, "png", batch::FolderRender::Replace::Nothing, {},
                        drawing::ViewCrop::View, raster::Transparent},
        CommandLineCase{"BackgroundTransparentInCapitals", {"--output", "o.png", "--background=Transparent"},
                        Action::Render, {}, {}, 0, "o.png", {}, "png", batch::FolderRender::Replace::Nothing, {},
                        drawing::ViewCrop::View, raster::Transparent},
        CommandLineCase{"BackgroundHalfTransparent", {"--output", "o.png", "--background=#80336699"}, Action::Refuse,
                        "kelvane-bitmap: --background takes an opaque colour, not '#80336699'"},
        CommandLineCase{"BackgroundEmpty", {"--output", "o.png", "--background="}, Action::Refuse,
                        "kelvane-bitmap: --background needs a colour, such as white or #336699"},
        CommandLineCase{"BackgroundInTheWindow", {"--background", "white"}, Action::Refuse,
                        "kelvane-bitmap: --background goes with --output or --output-dir"},
        CommandLineCase{"ShardWithoutFolder", {"--output", "o.png", "--shard", "1/2"}, Action::Refuse,
                        "kelvane-bitmap: --shard goes with --output-dir"},
        CommandLineCase{"SummaryInTheWindow", {"--summary", "s.json"}, Action::Refuse,
                        "kelvane-bitmap: --summary goes with --output-dir"},
        CommandLineCase{"FilesFromWithoutFolder", {"--files-from", "list.txt"}, Action::Refuse,
                        "kelvane-bitmap: --files-from goes with --output-dir"},
        CommandLineCase{"NullWithoutFilesFrom", {"--output-dir", "out", "--null", "a.png"}, Action::Refuse,
                        "kelvane-bitmap: --null goes with --files-from"},
        CommandLineCase{"ShardNone", {"--output-dir", "out", "--shard", "0/2", "a.png"}, Action::Refuse,
                        "kelvane-bitmap: --shard takes K/N, a share K from 1 to N of at most 1000000, not '0/2'"},
        CommandLineCase{"ShardEmpty", {"--output-dir", "out", "--shard=", "a.png"}, Action::Refuse,
                        "kelvane-bitmap: --shard needs the share to render, K/N"},
        CommandLineCase{"ShardTwice", {"--output-dir", "out", "--shard", "1/2", "--shard", "2/2", "a.png"},
                        Action::Refuse, "kelvane-bitmap: give --shard only once"},
        CommandLineCase{"SummaryEmpty", {"--output-dir", "out", "--summary=", "a.png"}, Action::Refuse,
                        "kelvane-bitmap: --summary needs the name of the file to write"},
        CommandLineCase{"ShardOfOne", {"--output-dir", "out", "--shard", "1/1", "a.png", "b.png"}, Action::RenderFolder,
                        {}, {}, 0, "out", {"a.png", "b.png"}},
        CommandLineCase{"FolderWithoutPictures", {"--output-dir", "out"}, Action::Refuse,
                        "kelvane-bitmap: --output-dir needs the pictures to render"},
        CommandLineCase{"FolderEmpty", {"--output-dir=", "a.png"}, Action::Refuse,
                        "kelvane-bitmap: --output-dir needs the name of the folder to write into"},
        CommandLineCase{"FolderNamedNotInUtf8", {"--output-dir", "\xe9", "a.png"}, Action::Refuse,
                        QString::fromUtf8("kelvane-bitmap: cannot write '\xef\xbf\xbd': its name is not valid UTF-8")},
        CommandLineCase{"FolderTwice", {"--output-dir", "a", "--output-dir", "b", "a.png"}, Action::Refuse,
                        "kelvane-bitmap: give --output-dir only once"},
        CommandLineCase{"FolderAndOutput", {"--output-dir", "a", "--output", "o.png", "a.png"}, Action::Refuse,
                        "kelvane-bitmap: give --output or --output-dir, not both"},
        CommandLineCase{"FolderWithAnEmptyPicture", {"--output-dir", "a", "a.png", ""}, Action::Refuse,
                        "kelvane-bitmap: cannot open picture '': the name is empty"},
        CommandLineCase{"FolderOfStandardInput", {"--output-dir", "a", "a.png", "-"}, Action::Refuse,
                        "kelvane-bitmap: --output-dir takes named pictures; standard input (-) has no name to "
                        "write under, so render it with --output FILE"},
        CommandLineCase{"FolderWithBadAngle", {"--output-dir", "a", "--angle", "1.5", "a.png"}, Action::Refuse,
                        "kelvane-bitmap: --angle takes a whole number of degrees, not '1.5'"},
        CommandLineCase{"FormatEmpty", {"--output-dir", "a", "--format=", "a.png"}, Action::Refuse,
                        "kelvane-bitmap: --format needs the name of a format, such as PNG"},
        CommandLineCase{"FormatTwice", {"--output-dir", "a", "--format", "png", "--format", "bmp", "a.png"},
                        Action::Refuse, "kelvane-bitmap: give --format only once"},
        CommandLineCase{"FormatWithoutFolder", {"--output", "o.png", "--format", "bmp"}, Action::Refuse,
                        "kelvane-bitmap: --format goes with --output-dir"},
        CommandLineCase{"ForceWithoutFolder", {"--output", "o.png", "--force"}, Action::Refuse,
                        "kelvane-bitmap: --force goes with --output-dir"},
        CommandLineCase{"ForceAlone", {"--force", "a.png"}, Action::Refuse,
                        "kelvane-bitmap: --force goes with --output-dir"},
        CommandLineCase{"EmptyOutput", {"--output", ""}, Action::Refuse,
                        "kelvane-bitmap: --output needs the name of the file to write"},
        CommandLineCase{"EmptyOutputWithAngle", {"--angle", "30", "--output="}, Action::Refuse,
                        "kelvane-bitmap: --output needs the name of the file to write"},
        CommandLineCase{"OutputNamedNotInUtf8", {"--output", "\xe9.png"}, Action::Refuse,
                        QString::fromUtf8("kelvane-bitmap: cannot write '\xef\xbf\xbd.png': its name is not valid UTF-8")},
        CommandLineCase{"OutputWithoutValue", {"--output"}, Action::Refuse,
                        "kelvane-bitmap: --output needs the name of the file to write"},
        CommandLineCase{"AngleWithoutValue", {"--angle"}, Action::Refuse,
                        "kelvane-bitmap: --angle needs a whole number of degrees"},
        CommandLineCase{"FolderWithoutValue", {"a.png", "--output-dir"}, Action::Refuse,
                        "kelvane-bitmap: --output-dir needs the name of the folder to write into"},
        CommandLineCase{"ValueOfAFlag", {"--output-dir", "a", "--force=yes", "a.png"}, Action::Refuse,
                        "kelvane-bitmap: --force takes no value"},
        // Unknown options as they were typed, dashes and all, with the one
        // meant when it is a slip away.
        CommandLineCase{"UnknownOptionSwappedLetters", {"--angel", "30"}, Action::Refuse,
                        "kelvane-bitmap: unknown option '--angel'; did you mean '--angle'?"},
        CommandLineCase{"UnknownOptionWithValue", {"--ouput=o.png"}, Action::Refuse,
                        "kelvane-bitmap: unknown option '--ouput'; did you mean '--output'?"},
        CommandLineCase{"UnknownOptionMissingDash", {"--outputdir", "o", "a.png"}, Action::Refuse,
                        "kelvane-bitmap: unknown option '--outputdir'; did you mean '--output-dir'?"},
        CommandLineCase{"UnknownOptionOneDash", {"-angle", "30"}, Action::Refuse,
                        "kelvane-bitmap: unknown option '-angle'; did you mean '--angle'?"},
        CommandLineCase{"UnknownShortOption", {"-x"}, Action::Refuse, "kelvane-bitmap: unknown option '-x'"},
        CommandLineCase{"UnknownOptionNothingNear", {"--colour", "red"}, Action::Refuse,
                        "kelvane-bitmap: unknown option '--colour'"},
        CommandLineCase{"UnknownOptionIsNotAValue", {"--output", "o.png", "--frce"}, Action::Refuse,
                        "kelvane-bitmap: unknown option '--frce'; did you mean '--force'?"},
        CommandLineCase{"Help", {"--help"}, Action::PrintText, "Usage: kelvane-bitmap [options] [PICTURE...]\n"},
        CommandLineCase{"HelpShort", {"-h"}, Action::PrintText, "Usage: kelvane-bitmap [options] [PICTURE...]\n"},
        CommandLineCase{"HelpAll", {"--help-all"}, Action::PrintText, "Usage: kelvane-bitmap [options] [PICTURE...]\n"},
        CommandLineCase{"HelpAmongOthers", {"--angle", "30", "--help"}, Action::PrintText,
                        "Usage: kelvane-bitmap [options] [PICTURE...]\n"},
        CommandLineCase{"Version", {"--version"}, Action::PrintText, "kelvane-bitmap 1.2.3"}),
    [](const ::testing::TestParamInfo<CommandLineCase> &info) { return std::string(info.param.name); });

// Every way of asking for help gives the same text, which names the angle's
// limit.
TEST_F(ReadCommandLineTest, HelpIsOneText)
{
    // The text that the other spellings are measured against. The checks on it look for fragments
    // only, so the layout and the wording around them may change freely.
    const QString help = app::readCommandLine({"kelvane-bitmap", "--help"}).text;
    EXPECT_TRUE(help.contains(QStringLiteral("--angle <degrees>")));
    // Has to agree with the limit in LimitMessage: if the range of --angle changes, this fragment
    // and that message change together.
    EXPECT_TRUE(help.contains(QStringLiteral("-2^53 to")));
    // The placeholder is part of the search because "--output" alone would also be found inside
    // "--output-dir".
    EXPECT_TRUE(help.contains(QStringLiteral("--output <file>")));
    EXPECT_TRUE(help.contains(QStringLiteral("--output-dir <folder>")));
    EXPECT_TRUE(help.contains(QStringLiteral("--format <format>")));
    // No placeholder here: --force is a flag, and the table's "ValueOfAFlag" row expects a value
    // given to it to be refused.
    EXPECT_TRUE(help.contains(QStringLiteral("--force")));
    // Compares the whole text, where the table's help rows compare just the usage line. The
    // spelling is added to the message, since a failure in the loop would not otherwise tell which
    // one differed.
    for (const char *asking : {"-h", "--help-all"})
        EXPECT_EQ(app::readCommandLine({"kelvane-bitmap", QByteArray(asking)}).text, help) << asking;
}

} // namespace
