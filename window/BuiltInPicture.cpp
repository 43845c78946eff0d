#include "BuiltInPicture.h"

#include "raster/ImageConversion.h"

#include <QImage>
#include <QImageReader>

#include <stdexcept>

namespace window {

raster::Raster builtInPicture()
{
    // Read as BMP, which Qt reads itself: guessing the format would load
    // every image format plugin to ask it.
    QImageReader reader(QStringLiteral(":/source.bmp"), "BMP");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error("the built-in picture is missing from the program's resources");
    return raster::rasterFromImage(image);
}

} // namespace window
