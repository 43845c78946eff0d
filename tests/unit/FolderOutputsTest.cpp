/*
 * Runs a table of picture lists through `batch::planFolderOutputs` and compares the plan, entry by
 * entry, with the output path or refusal expected for each picture. Each row supplies the
 * pictures, the output folder and the format, and the one parameterised test body serves every
 * row. The test creates none of the files it names. Results are matched to pictures by position,
 * so the order of a row's pictures matters as much as their names.
 */
#include "batch/FolderOutputs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <ostream>
#include <string>

namespace {

struct FolderOutputsCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char *name;
    std::vector<std::filesystem::path> pictures;
    QString folder;
    QString format;
    // One entry for each picture: its output path, or the whole refusal.
    QStringList expected;

    // GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it
    // the struct would be shown as raw bytes.
    friend void PrintTo(const FolderOutputsCase &value, std::ostream *out) { *out << value.name; }
};

class PlanFolderOutputsTest : public ::testing::TestWithParam<FolderOutputsCase>
{
protected:
    // Runs once, before the suite's first case. The refusals in the table begin with this name, so
    // the two must change together.
    static void SetUpTestSuite() { QCoreApplication::setApplicationName(QStringLiteral("kelvane-bitmap")); }
};

TEST_P(PlanFolderOutputsTest, NamesEachOutputOnceAndRefusesTheRest)
{
    const FolderOutputsCase &c = GetParam();
    const std::vector<batch::FolderOutput> outputs = batch::planFolderOutputs(c.pictures, c.folder, c.format);
    // An assertion that ends the test, not an expectation, because the loop indexes `expected` by
    // the positions in `outputs` and a longer plan would read past its end.
    ASSERT_EQ(outputs.size(), std::size_t(c.expected.size()));
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Exactly one of the two says what happens to the picture.
        EXPECT_NE(outputs[i].path.isEmpty(), outputs[i].refusal.isEmpty()) << i;
        // An empty path selects the refusal for comparison, so a row needs only one string per
        // picture. In `SameBaseNameTwice`, entry 0 compares the path `out/cat.png` and entry 1 the
        // whole refusal for `b/cat.png`.
        EXPECT_EQ(outputs[i].path.isEmpty() ? outputs[i].refusal : outputs[i].path, c.expected[qsizetype(i)]) << i;
    }
}

// Where names clash, the first picture given keeps the output and later ones are refused without
// stopping the rest: in `SameBaseNameTwice`, `dog.png` is still planned after a refusal, and
// `cat.gif` is told of `a/cat.jpg`, not of the refused `b/cat.png`. In `NameNotInUtf8` the lone
// byte E9 appears in the refusal as U+FFFD, the three bytes EF BF BD.
INSTANTIATE_TEST_SUITE_P(
    Table, PlanFolderOutputsTest,
    ::testing::Values(
        FolderOutputsCase{"ExtensionFollowsTheFormat", {"cat.jpg", "photos/dog.png"}, "out", "png",
                          {"out/cat.png", "out/dog.png"}},
        FolderOutputsCase{"OtherFormat", {"cat.png"}, "out/", "bmp", {"out/cat.bmp"}},
        FolderOutputsCase{"OnlyTheLastExtensionGoes", {"holiday.2026.jpg", "noextension"}, "o", "png",
                          {"o/holiday.2026.png", "o/noextension.png"}},
        FolderOutputsCase{"HiddenFileKeepsItsName", {".cat"}, "o", "png", {"o/.cat.png"}},
        FolderOutputsCase{"TrailingSlashesDoNotCount", {"pictures/cat.png/"}, "o", "png", {"o/cat.png"}},
        FolderOutputsCase{"SameBaseNameTwice",
                          {"a/cat.jpg", "b/cat.png", "dog.png", "cat.gif"},
                          "out",
                          "png",
                          {"out/cat.png",
                           "kelvane-bitmap: cannot write 'out/cat.png' for 'b/cat.png': the picture 'a/cat.jpg', given "
                           "earlier, is written under that name",
                           "out/dog.png",
                           "kelvane-bitmap: cannot write 'out/cat.png' for 'cat.gif': the picture 'a/cat.jpg', given "
                           "earlier, is written under that name"}},
        FolderOutputsCase{"SamePictureTwice",
                          {"cat.png", "cat.png"},
                          "o",
                          "png",
                          {"o/cat.png",
                           "kelvane-bitmap: cannot write 'o/cat.png' for 'cat.png': the picture 'cat.png', given "
                           "earlier, is written under that name"}},
        FolderOutputsCase{"NameNotInUtf8",
                          {"caf\xe9.png", "cafe.png"},
                          "o",
                          "png",
                          {QString::fromUtf8("kelvane-bitmap: cannot write 'o/caf\xef\xbf\xbd.png': its name is not "
                                             "valid UTF-8"),
                           "o/cafe.png"}},
        // Names in the lines have their control characters escaped, so
        // that each line stays one; the paths themselves keep them.
        FolderOutputsCase{"ControlCharactersInNames",
                          {"a/new\nline.png", "b/new\nline.jpg", "bell\a\x1b[31m.png"},
                          "o\tut",
                          "png",
                          {"o\tut/new\nline.png",
                           "kelvane-bitmap: cannot write 'o\\tut/new\\nline.png' for 'b/new\\nline.jpg': "
                           "the picture 'a/new\\nline.png', given earlier, is written under that name",
                           "o\tut/bell\a\x1b[31m.png"}},
        FolderOutputsCase{"NoName",
                          {"/"},
                          "o",
                          "png",
                          {"kelvane-bitmap: cannot open picture '/': it has no name to write under"}}),
    [](const ::testing::TestParamInfo<FolderOutputsCase> &info) { return std::string(info.param.name); });

} // namespace
