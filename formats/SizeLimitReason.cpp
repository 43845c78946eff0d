#include "SizeLimitReason.h"

namespace formats {

namespace {

constexpr long long Million = 1000000;

// A count of pixels as it is read: "100 million", or the number itself.
QString pixelCount(long long pixels)
{
    if (pixels >= Million && pixels % Million == 0)
        return QStringLiteral("%1 million").arg(pixels / Million);
    return QString::number(pixels);
}

} // namespace

QString sizeLimitReason(long long width, long long height, PictureSizeLimits limits)
{
    const bool wide = width > limits.side;
    const bool tall = height > limits.side;
    QString passed;
    if (wide && tall)
        passed = QStringLiteral("its width and height are larger than %1").arg(limits.side);
    else if (wide || tall)
        passed = QStringLiteral("its %1 is larger than %2")
                     .arg(wide ? QStringLiteral("width") : QStringLiteral("height"))
                     .arg(limits.side);
    // width x height > pixels, without a product that could overflow.
    else if (width > 0 && height > limits.pixels / width)
        passed = QStringLiteral("it has more than %1 pixels").arg(pixelCount(limits.pixels));
    if (passed.isEmpty())
        return {};
    return QStringLiteral("the picture is %1 x %2 pixels; %3").arg(width).arg(height).arg(passed);
}

} // namespace formats
