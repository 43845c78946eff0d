/*
 * Works out what a view should show and compares rasters with it. Pixels pass between QImage and
 * Raster one at a time, through colourAt in one direction and imageOf in the other, so expected
 * values do not rest on the conversion under test. The comparison lists the differing positions,
 * which the description then turns into text for a failure message.
 */
#include "ExpectedView.h"

#include <QColor>

#include <sstream>

namespace testsupport {

QImage builtInImage()
{
    return QImage(QStringLiteral(":/source.bmp"));
}

raster::Colour colourAt(const QImage &image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    return raster::rgb(std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)), std::uint8_t(qBlue(pixel)));
}

raster::Raster rasterOf(const QImage &image)
{
    raster::Raster raster(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            raster.setPixel(x, y, colourAt(image, x, y));
    return raster;
}

// Alpha is not carried over, as an RGB32 image is opaque.
QImage imageOf(const raster::Raster &raster)
{
    QImage image(raster.width(), raster.height(), QImage::Format_RGB32);
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x) {
            const raster::Colour c = raster.pixel(x, y);
            image.setPixel(x, y, qRgb(raster::redOf(c), raster::greenOf(c), raster::blueOf(c)));
        }
    return image;
}

raster::Raster expectedStartupView()
{
    const QImage source = builtInImage();
    // The copy covers 133 columns and 99 rows, so it ends at (151, 133) and everything round it
    // stays black.
    raster::Raster view(173, 173, raster::Black);
    for (int y = 0; y < 99; ++y)
        for (int x = 0; x < 133; ++x)
            view.setPixel(19 + x, 35 + y, colourAt(source, x, y));
    return view;
}

std::vector<QPoint> differences(const raster::Raster &a, const raster::Raster &b)
{
    std::vector<QPoint> found;
    // Only the area both rasters share is compared, so a difference in size does not show in the
    // result.
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                found.emplace_back(x, y);
    return found;
}

std::string describeDifferences(const raster::Raster &actual, const raster::Raster &expected)
{
    std::ostringstream out;
    // Sizes are checked first, because the pixel comparison would pass over the part that only one
    // raster has.
    if (actual.width() != expected.width() || actual.height() != expected.height()) {
        out << "size " << actual.width() << "x" << actual.height() << ", expected " << expected.width() << "x"
            << expected.height();
        return out.str();
    }
    const std::vector<QPoint> found = differences(actual, expected);
    out << found.size() << " pixels differ";
    // At most five pixels are listed, though the count covers all. Colours are printed in
    // hexadecimal, and the switch back to decimal keeps the next coordinates readable.
    for (std::size_t i = 0; i < std::min<std::size_t>(found.size(), 5); ++i)
        out << "; (" << found[i].x() << ", " << found[i].y() << ") is " << std::hex
            << actual.pixel(found[i].x(), found[i].y()) << ", expected " << expected.pixel(found[i].x(), found[i].y())
            << std::dec;
    return out.str();
}

// Both corners belong to the outline. QRect(0, 0, 3, 3) has its right and bottom at 2 and gives 8
// positions, all but the centre.
std::vector<QPoint> rectangleOutline(const QRect &corners)
{
    std::vector<QPoint> outline;
    for (int y = corners.top(); y <= corners.bottom(); ++y)
        for (int x = corners.left(); x <= corners.right(); ++x)
            if (x == corners.left() || x == corners.right() || y == corners.top() || y == corners.bottom())
                outline.emplace_back(x, y);
    return outline;
}

} // namespace testsupport

namespace testsupport {

// Works on its own copy, so the caller's raster stays as it was. A position listed twice is
// inverted twice.
raster::Raster withInverted(raster::Raster raster, const std::vector<QPoint> &positions)
{
    for (const QPoint &p : positions)
        raster.setPixel(p.x(), p.y(), raster::inverted(raster.pixel(p.x(), p.y())));
    return raster;
}

} // namespace testsupport
