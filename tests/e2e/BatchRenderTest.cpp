/*
 * Runs kelvane-bitmap without a display and checks the files, messages and exit status it leaves.
 * A plain render is compared with an in-process window brought to the same angle, and cropped
 * renders with the uncropped view of the same picture. Refused arguments must leave no file
 * behind, while help and version must succeed. Each test has a temporary folder of its own, which
 * also serves as the program's runtime folder.
 */
#include "BatchProgram.h"

#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

namespace {

using e2e::runBatchProgram;

// The batch render's file against the real window after "Ren" at the same
// angle, clicked there (or, for an odd angle, set there).
class BatchRenderTest : public testsupport::MainWindowFixture, public ::testing::WithParamInterface<int>
{
protected:
    // Made afresh for each angle and removed with the fixture, so a file left by one angle cannot
    // pass for another's.
    QTemporaryDir folder;
};

TEST_P(BatchRenderTest, WritesWhatTheWindowShowsAfterRen)
{
    const int angle = GetParam();
    const QString output = folder.filePath(QStringLiteral("turned.png"));
    const e2e::BatchRun run =
        runBatchProgram({QStringLiteral("--angle"), QString::number(angle), QStringLiteral("--output"), output}, folder.path());
    ASSERT_EQ(run.status, 0) << run.error.toStdString();

    // Each click turns the outline by 2 degrees, so 30 takes 15 presses of L and -46 takes 23 of
    // R. An odd angle such as 7 lies between two steps and has to be set directly.
    if (angle % 2 == 0)
        clickSequence(std::string(std::size_t(std::abs(angle) / 2), angle < 0 ? 'R' : 'L'));
    else
        window.setAngle(angle);
    clickRender();

    // A file that is missing or unreadable loads as a null image, which the size check stops
    // before any pixel is read.
    const QImage written(output);
    ASSERT_EQ(written.size(), QSize(173, 173));
    int wrong = 0;
    for (int y = 0; y < 173; ++y)
        for (int x = 0; x < 173; ++x)
            wrong += testsupport::colourAt(written, x, y) != view().pixel(x, y);
    EXPECT_EQ(wrong, 0) << "pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Angles, BatchRenderTest, ::testing::Values(0, 30, -46, 7, 360));

// Where `part` lies in `whole`, pixel for pixel; none if nowhere.
std::optional<QPoint> placeIn(const QImage &whole, const QImage &part)
{
    // A part larger than the whole never gets through the loop conditions and gives none, while an
    // empty part matches at once at (0, 0); a match alone therefore says nothing about size.
    for (int top = 0; top + part.height() <= whole.height(); ++top)
        for (int left = 0; left + part.width() <= whole.width(); ++left) {
            bool same = true;
            for (int y = 0; y < part.height() && same; ++y)
                for (int x = 0; x < part.width() && same; ++x)
                    same = whole.pixel(left + x, top + y) == part.pixel(x, y);
            if (same)
                return QPoint(left, top);
        }
    return std::nullopt;
}

// --crop cuts the view the plain batch writes, never resampling it: the
// turned picture's bounding box, as large as other tools make a turned
// picture, or the largest rectangle of the picture's proportions with no
// empty corner; one picture or many into a folder alike.
TEST(BatchCropTest, CutsTheViewWithoutResampling)
{
    QTemporaryDir folder;
    // No pixel of it is black, the colour of what the render leaves unwritten.
    QImage picture(90, 60, QImage::Format_RGB32);
    // Red reaches 1 + 89 * 2 = 179 and green 1 + 59 * 4 = 237, so no channel overflows and every
    // pixel has a colour of its own: a crop can match the picture's pixels only where they really
    // lie.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(1 + x * 2, 1 + y * 4, 90));
    const QString input = folder.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(picture.save(input));
    for (const int angle : {0, 30, -46, 7}) {
        SCOPED_TRACE("at " + std::to_string(angle));
        // A failed run is recorded and the lambda still returns an image, since ASSERT cannot be
        // used in a function that returns a value. The common format lets pixels and whole images
        // be compared directly.
        const auto render = [&](const QString &crop, const QString &name) {
            const QString output = folder.filePath(name);
            const e2e::BatchRun run = runBatchProgram({QStringLiteral("--angle"), QString::number(angle),
                                                       QStringLiteral("--crop"), crop, QStringLiteral("--output"),
                                                       output, input},
                                                      folder.path());
            EXPECT_EQ(run.status, 0) << run.error.toStdString();
            return QImage(output).convertToFormat(QImage::Format_RGB32);
        };
        const QImage view = render(QStringLiteral("view"), QStringLiteral("view.png"));
        const QImage box = render(QStringLiteral("picture"), QStringLiteral("box.png"));
        const QImage inside = render(QStringLiteral("inside"), QStringLiteral("inside.png"));
        // The source box is 4 larger each way, 94 x 64, and its diagonal of 113.7 rounds to a view
        // 114 on a side.
        ASSERT_EQ(view.size(), QSize(114, 114));

        const double radians = angle * 3.14159265358979323846 / 180;
        const double cosine = std::abs(std::cos(radians));
        const double sine = std::abs(std::sin(radians));
        // At 30 degrees the sides are 77.94 + 30 = 107.94 and 45 + 51.96 = 96.96, so the box is
        // 108 x 97. With absolute values, -46 needs the same box as 46.
        EXPECT_EQ(box.size(), QSize(int(std::lround(90 * cosine + 60 * sine)), int(std::lround(90 * sine + 60 * cosine))));
        EXPECT_TRUE(placeIn(view, box)) << "the bounding box is not a part of the view";

        EXPECT_TRUE(placeIn(view, inside)) << "the inside rectangle is not a part of the view";
        // Width to height as 90 to 60, cross-multiplied to stay in whole numbers; the slack of 90
        // is worth one pixel of height.
        EXPECT_LE(std::abs(inside.width() * 60 - inside.height() * 90), 90);
        // More than 1350 of the picture's 5400 pixels. This also rules out an empty image, on
        // which the loops below would check nothing.
        EXPECT_GT(inside.width() * inside.height(), 90 * 60 / 4);
        // A black pixel passes only away from the border and with all four neighbours filled. The
        // border tests come first in the condition, so a neighbour outside the image is never
        // read.
        const auto unwritten = [&](int x, int y) { return inside.pixel(x, y) == qRgb(0, 0, 0); };
        for (int y = 0; y < inside.height(); ++y)
            for (int x = 0; x < inside.width(); ++x)
                // The render's own lone holes aside, every pixel is the picture's.
                ASSERT_FALSE(unwritten(x, y) && (x == 0 || y == 0 || x + 1 == inside.width() ||
                                                 y + 1 == inside.height() || unwritten(x - 1, y) ||
                                                 unwritten(x + 1, y) || unwritten(x, y - 1) || unwritten(x, y + 1)))
                    << "an empty pixel at " << x << ", " << y;

        // The folder is not created here and has a new name for each angle, so the file compared
        // below can only come from this run. It is expected under the input's own name.
        const QString out = folder.filePath(QStringLiteral("out-%1").arg(angle));
        const e2e::BatchRun many = runBatchProgram({QStringLiteral("--angle"), QString::number(angle),
                                                    QStringLiteral("--crop=inside"), QStringLiteral("--output-dir"),
                                                    out, input},
                                                   folder.path());
        ASSERT_EQ(many.status, 0) << many.error.toStdString();
        EXPECT_EQ(QImage(out + QStringLiteral("/photo.png")).convertToFormat(QImage::Format_RGB32), inside);
    }
}

TEST(BatchRenderArgumentsTest, BadArgumentsWriteNothingAndEndWithStatusTwo)
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("out.png"));
    const struct
    {
        const char *name;
        QStringList arguments;
        QString message;
    } table[] = {
        {"AngleNotAWholeNumber", {"--angle", "1.5", "--output", output},
         "kelvane-bitmap: --angle takes a whole number of degrees, not '1.5'\nTry 'kelvane-bitmap --help'."},
        {"AngleNotANumber", {"--angle", "thirty", "--output", output},
         "kelvane-bitmap: --angle takes a whole number of degrees, not 'thirty'\nTry 'kelvane-bitmap --help'."},
        {"OutputInAMissingFolder", {"--angle", "30", "--output", folder.filePath("missing/out.png")},
         QStringLiteral("kelvane-bitmap: cannot write '%1': its folder does not exist")
             .arg(folder.filePath("missing/out.png"))},
        {"OutputIsAFolder", {"--angle", "30", "--output", folder.path()},
         QStringLiteral("kelvane-bitmap: cannot write '%1': it is a folder").arg(folder.path())},
        {"UnknownOption", {"--angel", "30", "--output", output}, "kelvane-bitmap: unknown option '--angel'; did you mean '--angle'?\nTry 'kelvane-bitmap --help'."},
        {"MissingPicture", {"--output", output, folder.filePath("none.png")},
         QStringLiteral("kelvane-bitmap: cannot open picture '%1': no such file").arg(folder.filePath("none.png"))},
    };
    // The rows share one folder, so a file written by any of them would fail the later rows too.
    // The whole of stderr is compared, less the white space around it: an extra line fails the row
    // even when the expected message is there.
    for (const auto &row : table) {
        const e2e::BatchRun run = runBatchProgram(row.arguments, folder.path());
        EXPECT_EQ(run.status, 2) << row.name;
        EXPECT_EQ(QString::fromLocal8Bit(run.error).trimmed(), row.message) << row.name;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList()) << row.name << ": nothing is written";
    }
}

TEST(HelpAndVersionTest, NeedNoDisplay)
{
    QTemporaryDir folder;
    const e2e::BatchRun version = runBatchProgram({QStringLiteral("--version")}, folder.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, QByteArray("kelvane-bitmap " KELVANE_VERSION "\n"));

    // Both forms must open with the same usage line and name the two options; the rest of the text
    // is left free to differ.
    for (const QString &asking : {QStringLiteral("--help"), QStringLiteral("--help-all")}) {
        const e2e::BatchRun run = runBatchProgram({asking}, folder.path());
        EXPECT_EQ(run.status, 0) << asking.toStdString();
        const QString help = QString::fromLocal8Bit(run.output);
        EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: kelvane-bitmap [options] [PICTURE...]"))) << help.toStdString();
        EXPECT_TRUE(help.contains(QStringLiteral("--angle <degrees>")));
        EXPECT_TRUE(help.contains(QStringLiteral("--output <file>")));
    }
}

} // namespace
