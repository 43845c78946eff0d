#include "PictureFile.h"

#include "platform/ImageConversion.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace app {

namespace {

LoadedPicture refused(const QString &reason)
{
    return LoadedPicture{std::nullopt, reason};
}

QString tooLarge(QSize size)
{
    return QStringLiteral("the picture is %1 x %2 pixels, larger than %3 x %3")
        .arg(size.width())
        .arg(size.height())
        .arg(LargestPictureSide);
}

bool fits(QSize size)
{
    return size.width() <= LargestPictureSide && size.height() <= LargestPictureSide;
}

LoadedPicture read(QIODevice &device)
{
    QImageReader reader(&device);
    if (!reader.canRead())
        return refused(QStringLiteral("not a picture Qt can read"));
    // Most formats give their size from the header: refuse before decoding.
    const QSize claimed = reader.size();
    if (claimed.isValid() && !fits(claimed))
        return refused(tooLarge(claimed));
    QImage image;
    // A header that hides its size until the pixels are read ends here too:
    // the allocation limit refuses it before they are allocated.
    if (!reader.read(&image))
        return refused(QStringLiteral("the picture is damaged or too large (%1)").arg(reader.errorString()));
    if (!fits(image.size()))
        return refused(tooLarge(image.size()));
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return refused(QStringLiteral("the picture is empty"));
    return LoadedPicture{platform::rasterFromImage(image), {}};
}

} // namespace

void limitPictureAllocation()
{
    // The largest picture at 64 bits a pixel (16 bits a channel, as PNG and
    // TIFF may hold), in megabytes.
    constexpr int megabytes = LargestPictureSide / 1024 * LargestPictureSide / 1024 * 8;
    QImageReader::setAllocationLimit(megabytes);
}

LoadedPicture loadPictureFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return refused(QStringLiteral("no such file"));
    if (info.isDir())
        return refused(QStringLiteral("it is a folder"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("it cannot be read (%1)").arg(file.errorString()));
    if (file.size() == 0)
        return refused(QStringLiteral("the file is empty"));
    return read(file);
}

LoadedPicture loadPictureData(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    if (bytes.isEmpty())
        return refused(QStringLiteral("the file is empty"));
    return read(buffer);
}

QString cannotOpenMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("kelvane-bitmap: cannot open picture '%1': %2").arg(path, reason);
}

} // namespace app
