/*
 * Checks the text of the batch progress line against a table of whole expected lines. Each row
 * supplies the counts, the time left, the current name and the width, and one parameterised test
 * passes them to batch::progressLine. The rows run from ample room to too little, so they also fix
 * the order in which parts give way.
 */
#include "batch/ProgressBar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct ProgressLineCase
{
    const char *name;
    int done;
    int total;
    std::optional<std::chrono::seconds> left;
    QString current;
    int width;
    QString expected;

    // GoogleTest finds this through the argument's type and prints the case's name in place of its
    // raw bytes.
    friend void PrintTo(const ProgressLineCase &value, std::ostream *out) { *out << value.name; }
};

class ProgressLineTest : public ::testing::TestWithParam<ProgressLineCase>
{
};

TEST_P(ProgressLineTest, FitsTheWidth)
{
    const ProgressLineCase &c = GetParam();
    const QString line = batch::progressLine(c.done, c.total, c.left, c.current, c.width);
    EXPECT_EQ(line.toStdString(), c.expected.toStdString());
    EXPECT_LE(line.size(), c.width);
}

using std::chrono::seconds;

// The bar has 24 cells: 25 of 50 fills 12 and 1 of 3 fills 8. At width 53 the text before the name
// takes 43, which leaves ten for "...cat.png"; at 45 only two are left and the name goes.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressLineTest,
    ::testing::Values(
        ProgressLineCase{"AtTheStart", 0, 50, std::nullopt, "cat.png", 79,
                         " 0/50 [------------------------]  cat.png"},
        ProgressLineCase{"HalfWay", 25, 50, seconds(75), "photos/cat.png", 79,
                         "25/50 [############------------]  1:15 left  photos/cat.png"},
        ProgressLineCase{"HoursLeft", 1, 3, seconds(2 * 3600 + 5), "a", 79,
                         "1/3 [########----------------]  2:00:05 left  a"},
        ProgressLineCase{"AllDone", 7, 7, std::nullopt, {}, 79, "7/7 [########################]"},
        ProgressLineCase{"LongNameShortenedFromTheLeft", 1, 2, seconds(3), "a/very/long/folder/cat.png", 53,
                         "1/2 [############------------]  0:03 left  ...cat.png"},
        ProgressLineCase{"NoRoomForTheName", 1, 2, seconds(3), "cat.png", 45,
                         "1/2 [############------------]  0:03 left"},
        ProgressLineCase{"NarrowTerminal", 1, 2, std::nullopt, "cat.png", 10, "1/2 [#####"},
        ProgressLineCase{"ControlCharactersEscaped", 1, 2, std::nullopt, "two\nlines\x1b[2J.png", 79,
                         "1/2 [############------------]  two\\nlines\\x1b[2J.png"}),
    [](const ::testing::TestParamInfo<ProgressLineCase> &info) { return std::string(info.param.name); });

} // namespace
