#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"

#include "window/Outline.h"
#include "window/RenderClick.h"

#include <ostream>

namespace {

using raster::Raster;

struct ViewSide
{
    const char *name;
    int width;
    int height;

    // Named in test output by its name alone (the rest holds padding).
    friend void PrintTo(const ViewSide &value, std::ostream *out) { *out << value.name; }
};

// Views smaller and larger than the picture's diagonal, so that at most
// angles the outline and the render leave the view on some sides. Whatever
// falls outside is dropped (the sanitizer build proves nothing is written
// there), and drawing an outline twice gives back every pixel.
class ClippingTest : public testsupport::MainWindowFixture, public ::testing::WithParamInterface<ViewSide>
{
};

TEST_P(ClippingTest, EveryEvenAngleStaysInsideTheView)
{
    platform::PictureBox &viewBox = controls().view;
    viewBox.setWidth(float(GetParam().width));
    viewBox.setHeight(float(GetParam().height));
    const QRect inside(0, 0, GetParam().width, GetParam().height);
    drawing::ViewState copy = state();

    for (std::int64_t angle = -720; angle <= 720; angle += 2) {
        copy.angle = angle;
        viewBox.setDrawMode(raster::DrawMode::Invert);
        const Raster before = view();
        window::drawOutline(copy, controls());
        window::drawOutline(copy, controls());
        ASSERT_EQ(view(), before) << "outline at " << angle;

        window::renderClick(copy, controls(), threads::WorkerPool::shared());
        ASSERT_EQ(view().rect(), inside) << "render at " << angle;
        ASSERT_FALSE(copy.outlineOnView);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ClippingTest,
                         ::testing::Values(ViewSide{"Tiny", 1, 1}, ViewSide{"Small", 60, 40},
                                           ViewSide{"NarrowAndTall", 30, 400}, ViewSide{"Diagonal", 173, 173},
                                           ViewSide{"Large", 400, 300}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ClippingTest, RenderInALargeViewDrawsThePictureWhole)
{
    // In a view far larger than the picture, the render at 0 places the
    // same picture, moved with the centre.
    clickRender();
    const Raster inDiagonalView = view();
    controls().view.setWidth(373);
    controls().view.setHeight(373);
    clickRender();
    for (int y = 0; y < 173; ++y)
        for (int x = 0; x < 173; ++x)
            ASSERT_EQ(view().pixel(x + 100, y + 100), inDiagonalView.pixel(x, y)) << x << "," << y;
}

} // namespace
