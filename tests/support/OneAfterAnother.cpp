/*
 * Computes a turned picture the slow way, one source pixel at a time, as a reference to compare a
 * render with. Each pixel's place is the centre plus r along one direction and i along the
 * direction 90 degrees further on. Where two writes land on one pixel the later one stays, so the
 * loop order is part of the result.
 */
#include "OneAfterAnother.h"

#include "drawing/AngleArithmetic.h"
#include "platform/PixelWriter.h"

#include <cmath>

namespace testsupport {

raster::Raster renderOneWriteAfterAnother(const drawing::ViewState &state, const platform::PictureBoxImages &sourceBox,
                                            QSize view)
{
    platform::DeviceContext context(raster::Raster(view.width(), view.height(), raster::Black));
    // The same rules as a SetPixel call per pixel, without a writer per call.
    platform::PixelWriter writer(&context);
    // The same values for every pixel, so taken once.
    const double rowSin = std::sin(double(state.edgeAngles[2]) * drawing::DegreesToRadians);
    const double rowCos = std::cos(double(state.edgeAngles[2]) * drawing::DegreesToRadians);
    const double tx = std::sin(double(drawing::addDegrees(state.edgeAngles[2], 90)) * drawing::DegreesToRadians);
    const double ty = std::cos(double(drawing::addDegrees(state.edgeAngles[2], 90)) * drawing::DegreesToRadians);
    double r = state.halfHeight - 2;
    std::int64_t sy = 0;
    // With both halves at 50, r runs from 48 to -47, which is 96 rows, while i runs from 48 to
    // -48, which is 97 columns.
    do {
        std::int64_t sx = 0;
        const double firstColumn = state.halfWidth - 2;
        const double lastColumn = -state.halfWidth + 2;
        for (double i = firstColumn; i >= lastColumn; i = i - 1) {
            const auto c = raster::Colour(sourceBox.Point(sx, sy));
            sx = sx + 1;
            const double X0 = r * rowSin + state.centreX;
            const double Y0 = r * rowCos + state.centreY;
            writer.SetPixel(std::llrint(i * tx + X0), std::llrint(i * ty + Y0), c);
            writer.SetPixel(std::llrint(i * tx + X0), std::llrint((i * ty + Y0) + 1), c);
        }
        sy = sy + 1;
        r = r - 1;
    } while (r > -state.halfHeight + 2);
    writer.reportChanges();
    return context.raster();
}

} // namespace testsupport
