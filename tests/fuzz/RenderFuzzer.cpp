// libFuzzer target over the render and the outline: a small picture of any
// size up to 40 x 40 and any colours, at any angle. The render, through
// the window as "Ren" draws it, must set exactly the pixels that drawing
// one source pixel at a time by the rule gives (two SetPixel calls each, a
// later one winning), bit for bit; and an outline drawn twice in invert
// mode must give back every pixel, having changed each only by inverting it.
#include "drawing/AngleArithmetic.h"
#include "window/Outline.h"
#include "window/RenderClick.h"
#include "platform/CommandButton.h"
#include "platform/FormsApplication.h"
#include "platform/PictureBox.h"
#include "window/MainWindow.h"

#include <QtGlobal>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The render one source pixel at a time, as its rule states it.
raster::Raster renderedOneByOne(const drawing::ViewState &state, const platform::PictureBox &sourceBox,
                                  const platform::PictureBox &viewBox)
{
    raster::Raster view(int(viewBox.ScaleWidth()), int(viewBox.ScaleHeight()), raster::Black);
    const auto setPixel = [&](double x, double y, std::int32_t colour) {
        const auto px = std::int64_t(std::nearbyint(x));
        const auto py = std::int64_t(std::nearbyint(y));
        if (colour >= 0 && view.contains(px, py))
            view.setPixel(px, py, raster::Colour(colour));
    };
    const double angle = double(state.edgeAngles[2]);
    double r = state.halfHeight - 2;
    std::int64_t sy = 0;
    do {
        std::int64_t sx = 0;
        const double X0 = r * std::sin(angle * drawing::DegreesToRadians) + state.centreX;
        const double Y0 = r * std::cos(angle * drawing::DegreesToRadians) + state.centreY;
        const double tx = std::sin((angle + 90) * drawing::DegreesToRadians);
        const double ty = std::cos((angle + 90) * drawing::DegreesToRadians);
        const double from = state.halfWidth - 2;
        const double to = -state.halfWidth + 2;
        for (double i = from; i >= to; i -= 1) {
            const std::int32_t c = sourceBox.Point(sx, sy);
            sx = sx + 1;
            setPixel(i * tx + X0, i * ty + Y0, c);
            setPixel(i * tx + X0, (i * ty + Y0) + 1, c);
        }
        sy = sy + 1;
        r = r - 1;
    } while (r > -state.halfHeight + 2);
    return view;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until the process ends, never destroyed: libFuzzer leaves
    // through exit(), after which Qt may no longer be taken down.
    new platform::FormsApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    const int width = data[0] % 40 + 1;
    const int height = data[1] % 40 + 1;
    const auto angle = std::int64_t(std::int16_t(std::uint16_t(data[2]) << 8 | data[3]));
    raster::Raster picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = 4 + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
            picture.setPixel(x, y,
                             size > 6 ? raster::rgb(data[4 + (at - 4) % (size - 4)], data[4 + (at - 3) % (size - 4)],
                                                      data[4 + (at - 2) % (size - 4)])
                                      : raster::rgb(std::uint8_t(x * 37), std::uint8_t(y * 11), 99));
        }

    window::MainWindow window(std::move(picture), window::SourceBox::FitsPicture);
    window.load();
    window.setAngle(angle - angle % 2);
    const window::MainWindowControls &controls = window.controls();
    controls.renderButton.click();
    const raster::Raster &shown = controls.view.shown().raster();
    if (shown != renderedOneByOne(window.state(), controls.sourceBox, controls.view))
        std::abort();

    // The outline in invert mode, twice at one angle.
    const raster::Raster rendered = shown;
    drawing::ViewState state = window.state();
    controls.view.setDrawMode(raster::DrawMode::Invert);
    window::drawOutline(state, controls);
    const raster::Raster &outlined = controls.view.shown().raster();
    for (int y = 0; y < outlined.height(); ++y)
        for (int x = 0; x < outlined.width(); ++x) {
            const raster::Colour before = rendered.pixel(x, y);
            const raster::Colour after = outlined.pixel(x, y);
            if (after != before && after != raster::inverted(before))
                std::abort();
        }
    window::drawOutline(state, controls);
    if (controls.view.shown().raster() != rendered)
        std::abort();
    return 0;
}
