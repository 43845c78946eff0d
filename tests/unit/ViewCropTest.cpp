#include "drawing/TurnGeometry.h"
#include "drawing/TurnedPicture.h"
#include "drawing/ViewCrop.h"
#include "raster/Raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A colour the pictures below never hold: where the view keeps it, the
// render wrote nothing.
constexpr raster::Colour Unwritten = 0x00000000;

struct RenderedView
{
    drawing::ViewState state;
    raster::Raster view;
};

// The render of a `width` x `height` picture of colours other than
// Unwritten, in a source box whose client area is the picture, at `angle`,
// made by the render's own drawing into a view as large as the window
// makes it: the diagonal of the box with its 2-pixel border.
RenderedView rendered(int width, int height, std::int64_t angle)
{
    raster::Raster picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, raster::rgb(std::uint8_t(1 + x % 250), std::uint8_t(y), 7));
    const double outerWidth = width + 4;
    const double outerHeight = height + 4;
    const int side = int(std::nearbyint(std::sqrt(outerWidth * outerWidth + outerHeight * outerHeight)));
    RenderedView result{{}, raster::Raster(side, side, Unwritten)};
    result.state.halfWidth = float(width) / 2.0f;
    result.state.halfHeight = float(height) / 2.0f;
    result.state.angle = angle;
    drawing::computeTurnGeometry(result.state, QSize(side, side));
    const drawing::TurnedPicture turned(result.state, {picture.row(0), width, height}, QSize(side, side));
    turned.drawStrip({result.view.data(), side, side}, 0, side, Unwritten);
    return result;
}

QRect writtenBounds(const raster::Raster &view)
{
    QRect bounds;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            if (view.pixel(x, y) != Unwritten)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

struct PictureSize
{
    const char *name;
    int width;
    int height;
};

const PictureSize Sizes[] = {
    {"built-in", 133, 101}, {"landscape", 300, 200}, {"portrait", 120, 260},
    {"panorama", 640, 40},  {"small", 24, 18},       {"square", 64, 64},
};

std::vector<std::int64_t> angles()
{
    std::vector<std::int64_t> all;
    for (std::int64_t angle = -361; angle <= 361; angle += 3)
        all.push_back(angle);
    for (const std::int64_t angle : {0, 2, 30, 45, 90, 180, 270, 358, 360})
        all.push_back(angle);
    return all;
}

// Every pixel of the inside rectangle was written by the render, but for the
// render's own lone holes (a pixel no source pixel rounds to, between four
// that were written, which it leaves at some angles): no corner or edge of
// a picture cut that way is empty. It keeps the picture's proportions.
TEST(ViewCropTest, TheInsideRectangleHoldsOnlyRenderedPixels)
{
    for (const PictureSize &size : Sizes) {
        for (const std::int64_t angle : angles()) {
            SCOPED_TRACE(std::string(size.name) + " at " + std::to_string(angle));
            const RenderedView view = rendered(size.width, size.height, angle);
            const QRect inside = drawing::viewCropRect(drawing::ViewCrop::Inside, view.state,
                                                       QSize(size.width, size.height), view.view.rect().size());
            ASSERT_FALSE(inside.isEmpty());
            ASSERT_TRUE(view.view.rect().contains(inside));
            const raster::Raster &pixels = view.view;
            const auto written = [&](int x, int y) { return pixels.pixel(x, y) != Unwritten; };
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    ASSERT_TRUE(written(x, y) || (written(x - 1, y) && written(x + 1, y) && written(x, y - 1) &&
                                                  written(x, y + 1)))
                        << "at " << x << ", " << y << " of " << inside.x() << ", " << inside.y() << " "
                        << inside.width() << " x " << inside.height();
            // Each side is the picture's, scaled and cut to whole pixels.
            EXPECT_LE(std::abs(inside.width() * size.height - inside.height() * size.width),
                      std::max(size.width, size.height));
        }
    }
}

// The picture rectangle is the bounding box of what the render wrote, to a
// few pixels: it holds all of it but for the copy a row below, and reaches
// further by the source box's last 3 columns and 4 rows, which the render
// leaves out.
TEST(ViewCropTest, ThePictureRectangleBoundsWhatTheRenderWrote)
{
    for (const PictureSize &size : Sizes) {
        for (const std::int64_t angle : angles()) {
            SCOPED_TRACE(std::string(size.name) + " at " + std::to_string(angle));
            const RenderedView view = rendered(size.width, size.height, angle);
            const QRect box = drawing::viewCropRect(drawing::ViewCrop::Picture, view.state,
                                                    QSize(size.width, size.height), view.view.rect().size());
            const QRect written = writtenBounds(view.view);
            EXPECT_TRUE(box.adjusted(-1, -1, 1, 2).contains(written))
                << "written " << written.x() << ", " << written.y() << " " << written.width() << " x "
                << written.height() << "; box " << box.x() << ", " << box.y() << " " << box.width() << " x "
                << box.height();
            EXPECT_TRUE(written.adjusted(-6, -6, 6, 6).contains(box))
                << "written " << written.x() << ", " << written.y() << " " << written.width() << " x "
                << written.height() << "; box " << box.x() << ", " << box.y() << " " << box.width() << " x "
                << box.height();
        }
    }
}

// The sizes other tools give a turned picture: 4000 x 3000 at 30 degrees is
// 4964 x 4598; the view is the whole square.
TEST(ViewCropTest, ThePictureRectangleHasTheTurnedPicturesSize)
{
    drawing::ViewState state;
    state.halfWidth = 2000;
    state.halfHeight = 1500;
    state.angle = 30;
    drawing::computeTurnGeometry(state, QSize(5006, 5006));
    EXPECT_EQ(drawing::viewCropRect(drawing::ViewCrop::Picture, state, QSize(4000, 3000), QSize(5006, 5006)).size(),
              QSize(4964, 4598));
    EXPECT_EQ(drawing::viewCropRect(drawing::ViewCrop::View, state, QSize(4000, 3000), QSize(5006, 5006)),
              QRect(0, 0, 5006, 5006));
    state.angle = 0;
    drawing::computeTurnGeometry(state, QSize(5006, 5006));
    EXPECT_EQ(drawing::viewCropRect(drawing::ViewCrop::Picture, state, QSize(4000, 3000), QSize(5006, 5006)).size(),
              QSize(4000, 3000));
}

// Filling around the turned picture sets exactly the pixels of each row
// beside what the render wrote there, told by a second render of a picture
// without black; the picture's own pixels, black ones and the render's lone
// holes among them, stay as the render left them.
TEST(TurnedPictureFillTest, FillsBesideTheTurnedPictureOnly)
{
    constexpr raster::Colour Fill = 0x00336699;
    for (const PictureSize &size : Sizes) {
        for (const std::int64_t angle : {0, 30, 45, -46, 7, 90, 181}) {
            SCOPED_TRACE(std::string(size.name) + " at " + std::to_string(angle));
            // Written where this one holds a colour other than black.
            const RenderedView mask = rendered(size.width, size.height, angle);
            // A picture that is black in places, rendered and filled around.
            raster::Raster picture(size.width, size.height);
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    picture.setPixel(x, y, (x + y) % 3 == 0 ? raster::Black : raster::rgb(200, std::uint8_t(x), 9));
            raster::Raster view = mask.view;
            const int side = view.width();
            const drawing::TurnedPicture turned(mask.state, {picture.row(0), size.width, size.height}, QSize(side, side));
            turned.drawStrip({view.data(), side, side}, 0, side, raster::Black);
            const raster::Raster render = view;
            turned.fillAround({view.data(), side, side}, Fill);

            for (int y = 0; y < side; ++y) {
                int first = side;
                int last = -1;
                for (int x = 0; x < side; ++x)
                    if (mask.view.pixel(x, y) != Unwritten) {
                        first = std::min(first, x);
                        last = x;
                    }
                for (int x = 0; x < side; ++x)
                    ASSERT_EQ(view.pixel(x, y), x < first || x > last ? Fill : render.pixel(x, y))
                        << "at " << x << ", " << y;
            }
        }
    }
}

} // namespace
