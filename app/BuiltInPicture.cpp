/*
 * Reads the picture held in the program's Qt resources into a raster, and throws when Qt cannot
 * load it.
 */
#include "BuiltInPicture.h"

#include "platform/ImageConversion.h"

#include <QImage>

#include <stdexcept>

namespace app {

platform::Raster builtInPicture()
{
    const QImage image(QStringLiteral(":/source.bmp"));
    if (image.isNull())
        throw std::runtime_error("the built-in picture is missing from the program's resources");
    return platform::rasterFromImage(image);
}

} // namespace app
