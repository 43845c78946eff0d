#include "OneAfterAnother.h"

#include "drawing/AngleArithmetic.h"
#include "platform/PixelWriter.h"

#include <cmath>

namespace testsupport {

raster::Raster renderOneWriteAfterAnother(const drawing::ViewState &state, const platform::PictureBoxImages &Store,
                                            QSize view)
{
    platform::DeviceContext context(raster::Raster(view.width(), view.height(), raster::Black));
    // The same rules as a SetPixel call per pixel, without a writer per call.
    platform::PixelWriter writer(&context);
    // The same values for every pixel, so taken once.
    const double rowSin = std::sin(double(state.EdgeAngles[2]) * state.DegToRad);
    const double rowCos = std::cos(double(state.EdgeAngles[2]) * state.DegToRad);
    const double tx = std::sin(double(drawing::addDegrees(state.EdgeAngles[2], 90)) * state.DegToRad);
    const double ty = std::cos(double(drawing::addDegrees(state.EdgeAngles[2], 90)) * state.DegToRad);
    double r = state.HalfHeight - 2;
    std::int64_t sy = 0;
    do {
        std::int64_t sx = 0;
        const double firstColumn = state.HalfWidth - 2;
        const double lastColumn = -state.HalfWidth + 2;
        for (double i = firstColumn; i >= lastColumn; i = i - 1) {
            const auto c = raster::Colour(Store.Point(sx, sy));
            sx = sx + 1;
            const double X0 = r * rowSin + state.CentreX;
            const double Y0 = r * rowCos + state.CentreY;
            writer.SetPixel(std::llrint(i * tx + X0), std::llrint(i * ty + Y0), c);
            writer.SetPixel(std::llrint(i * tx + X0), std::llrint((i * ty + Y0) + 1), c);
        }
        sy = sy + 1;
        r = r - 1;
    } while (r > -state.HalfHeight + 2);
    writer.reportChanges();
    return context.raster();
}

} // namespace testsupport
