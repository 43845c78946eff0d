#include "PictureFile.h"

#include "platform/ImageConversion.h"
#include "platform/PngWriter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString cannotRead(int error)
{
    return QStringLiteral("it cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

void limitPictureAllocation()
{
    // The largest picture at 64 bits a pixel (16 bits a channel, as PNG and
    // TIFF may hold), in megabytes.
    constexpr int megabytes = LargestPictureSide / 1024 * LargestPictureSide / 1024 * 8;
    QImageReader::setAllocationLimit(megabytes);
}

LoadedPicture loadPictureFile(const std::filesystem::path &path)
{
    // Opened by its bytes: QFile would take the name through UTF-8 text.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return refused(errno == ENOENT || errno == ENOTDIR ? QStringLiteral("no such file") : cannotRead(errno));
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return refused(QStringLiteral("it cannot be read (%1)").arg(file.errorString()));
    }
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return refused(cannotRead(errno));
    if (S_ISDIR(status.st_mode))
        return refused(QStringLiteral("it is a folder"));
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

QString savePictureFile(const platform::Raster &raster, const QString &path)
{
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        format = "png";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (format == "png") {
        const QString failure = platform::writePng(raster, file);
        if (!failure.isEmpty()) {
            file.cancelWriting();
            return failure;
        }
    } else {
        QImageWriter writer(&file, format);
        if (!writer.write(platform::imageFromRaster(raster))) {
            file.cancelWriting();
            return writer.errorString();
        }
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

std::filesystem::path picturePath(const QString &name)
{
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString pictureName(const std::filesystem::path &path)
{
    return QFile::decodeName(path.c_str());
}

} // namespace app
