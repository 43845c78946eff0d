/*
 * Checks that a scaled-down image kept up to date from lists of changes equals one made anew from
 * the whole picture. Lines are drawn on a box, the changes it has gathered are taken and passed to
 * the kept image, and the result is compared with platform::zoomedImage for the same raster,
 * inverted pixels and size. Changes must be taken after the drawing and given to the kept image
 * before it is asked for again, or it would lag behind the box.
 */
#include "platform/PictureBoxImages.h"
#include "platform/ScaledDownImage.h"
#include "platform/ZoomedImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::PictureBoxImages;

// Each remainder is below 256 and keeps to its own byte, and the three differ in pattern, so a
// block summed from the wrong pixels is likely to show. Pixel (10, 5) gives 169, 50 and 25, which
// is 0x1932A9.
raster::Raster varied(int width, int height)
{
    raster::Raster picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y,
                             raster::Colour((x * 37 + y * 11) % 256 | (x * y % 253) << 8 | (x + 3 * y) % 251 << 16));
    return picture;
}

// Lines in both draw modes, crossing and overdrawing one another, and a Cls:
// after each, the image kept and updated equals the whole scaled-down image
// worked out afresh.
TEST(ScaledDownImageTest, UpdatedImageEqualsAFreshOneAfterEveryDrawing)
{
    // Inverting the same line twice puts its pixels back, so the third line undoes the first. The
    // seventh repeats the second after copied lines have been drawn over parts of the picture. The
    // line from -20 to 200 runs past both sides of the 96 pixels and must be cut off there.
    const struct
    {
        float x1, y1, x2, y2;
        raster::DrawMode mode;
    } lines[] = {
        {0, 0, 96, 70, raster::DrawMode::Invert},      {3, 60, 90, 2, raster::DrawMode::Invert},
        {0, 0, 96, 70, raster::DrawMode::Invert},      {10, 5, 10, 65, raster::DrawMode::CopyPen},
        {-20, 30, 200, 31, raster::DrawMode::Invert},  {5, 5, 80, 5, raster::DrawMode::CopyPen},
        {3, 60, 90, 2, raster::DrawMode::Invert},      {40, 69, 41, 0, raster::DrawMode::Invert},
    };
    // The sizes vary how pixels fall into blocks: 48 x 35 is exactly half, 31 x 29 divides neither
    // side evenly, 7 x 70 shrinks the width alone, 1 x 1 puts all 6720 pixels into one block, and
    // 95 x 69 is one short each way.
    for (const QSize shownSize : {QSize(48, 35), QSize(31, 29), QSize(7, 70), QSize(1, 1), QSize(95, 69)}) {
        SCOPED_TRACE(std::to_string(shownSize.width()) + " x " + std::to_string(shownSize.height()));
        PictureBoxImages box(96, 70, raster::Black);
        box.setPicture(varied(96, 70));
        platform::ScaledDownImage kept;
        const auto expectFresh = [&] {
            const QImage fresh = platform::zoomedImage(box.shown().raster(), box.invertedPixels(), shownSize,
                                                       QRect(QPoint(0, 0), shownSize));
            EXPECT_EQ(kept.image(box.shown().raster(), box.invertedPixels(), shownSize), fresh);
        };
        kept.image(box.shown().raster(), box.invertedPixels(), shownSize);
        // The first image already includes the picture just set, so the changes gathered so far
        // are taken and dropped. Otherwise the first update would be handed them along with the
        // first line's.
        box.takeShownChangesWithPixels();
        for (const auto &line : lines) {
            box.setDrawMode(line.mode);
            box.Line(line.x1, line.y1, line.x2, line.y2, raster::LightGreen);
            kept.update(box.takeShownChangesWithPixels(), box.shown().raster(), box.invertedPixels(), shownSize);
            expectFresh();
        }
        // Clearing comes last, when drawn lines and inverted pixels are both there to be removed
        // in a single update.
        box.Cls();
        kept.update(box.takeShownChangesWithPixels(), box.shown().raster(), box.invertedPixels(), shownSize);
        expectFresh();
    }
}

// Several lines drawn between two repaints, taken together: a pixel may
// be inverted more than once, and inverted blocks may stop and start being
// so within one take. Past the most pixels a device context lists, the
// change is a rectangle and the kept image sums its blocks again.
TEST(ScaledDownImageTest, LinesTakenTogetherLeaveTheImageAFreshOneWouldBe)
{
    struct Line
    {
        float x1, y1, x2, y2;
        raster::DrawMode mode;
    };
    const Line across{0, 0, 96, 70, raster::DrawMode::Invert};
    const Line back{3, 60, 90, 2, raster::DrawMode::Invert};
    const Line row{-20, 30, 200, 31, raster::DrawMode::Invert};
    const Line copied{5, 5, 80, 60, raster::DrawMode::CopyPen};
    // The line covers the box's whole width, so 6000 of them touch about 6000 · 96 = 576,000
    // pixels in one take. The number is even, so the inversions cancel out and the picture ends as
    // it began.
    const std::vector<Line> manyInverted(6000, row);
    const struct
    {
        const char *name;
        std::vector<std::vector<Line>> takes;
    } cases[] = {
        {"a line inverted and inverted back", {{across}, {back, back}, {across, back, across}}},
        {"crossing lines in one take", {{across, back, row}, {row, back}, {across}}},
        {"inverting and a copied line in one take", {{across, copied, back}, {back, across}}},
        {"inverting more pixels than are listed", {{across}, manyInverted, {back}, {row, across, back}}},
    };
    for (const auto &[name, takes] : cases) {
        for (const QSize shownSize : {QSize(48, 35), QSize(7, 70), QSize(1, 1)}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(shownSize.width()) + " x " +
                         std::to_string(shownSize.height()));
            PictureBoxImages box(96, 70, raster::Black);
            box.setPicture(varied(96, 70));
            platform::ScaledDownImage kept;
            kept.image(box.shown().raster(), box.invertedPixels(), shownSize);
            box.takeShownChangesWithPixels();
            for (const std::vector<Line> &lines : takes) {
                for (const Line &line : lines) {
                    box.setDrawMode(line.mode);
                    box.Line(line.x1, line.y1, line.x2, line.y2, raster::LightGreen);
                }
                // The update waits until every line of the take is drawn, so it sees only the
                // final pixels and must work out the difference from what it kept before the take.
                kept.update(box.takeShownChangesWithPixels(), box.shown().raster(), box.invertedPixels(), shownSize);
                const QImage fresh = platform::zoomedImage(box.shown().raster(), box.invertedPixels(), shownSize,
                                                           QRect(QPoint(0, 0), shownSize));
                EXPECT_EQ(kept.image(box.shown().raster(), box.invertedPixels(), shownSize), fresh);
            }
        }
    }
}

} // namespace
