/*
 * Carries pictures to and from the system clipboard through Qt's mime data. Putting offers PNG
 * bytes and an image together; getting prefers PNG bytes, then another image type, and encodes a
 * bare image as PNG last.
 */
#include "Clipboard.h"

#include "raster/ImageConversion.h"
#include "raster/PngWriter.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace platform {

namespace {

const QString PngType = QStringLiteral("image/png");

} // namespace

void putPictureOnClipboard(const raster::Raster &raster)
{
    auto data = std::make_unique<QMimeData>();
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    // An empty result is taken as success; otherwise only the image below is offered.
    if (raster::writePng(raster, png).isEmpty())
        data->setData(PngType, png.data());
    data->setImageData(raster::imageFromRaster(raster));
    // The clipboard takes ownership of the data, hence release().
    QGuiApplication::clipboard()->setMimeData(data.release());
}

std::optional<QByteArray> pictureOnClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return std::nullopt;
    const QStringList formats = data->formats();
    if (formats.contains(PngType))
        return data->data(PngType);
    // The first image type in the clipboard's own order wins.
    for (const QString &format : formats)
        if (format.startsWith(QLatin1String("image/")))
            return data->data(format);
    // A picture this process put there without its bytes: encoded here, so
    // that it takes the same way in as any other.
    if (data->hasImage()) {
        QBuffer encoded;
        encoded.open(QIODevice::WriteOnly);
        qvariant_cast<QImage>(data->imageData()).save(&encoded, "PNG");
        return encoded.data();
    }
    return std::nullopt;
}

} // namespace platform
