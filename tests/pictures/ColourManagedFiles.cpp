/*
 * Makes pictures, embeds colour profiles in PNG and JPEG bytes, has outside programs convert such
 * files, and measures how far two pictures differ. The embedding works purely on bytes: a chunk or
 * segment is spliced in at a fixed place near the start, and the pixel data is not decoded. Both
 * conversions share one helper, which goes through a temporary folder and reports failure as a
 * null image with a text in problem.
 */
#include "ColourManagedFiles.h"

#include "hostile/PictureBytes.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace testpictures {

namespace {

// The length field counts the data alone, while the checksum covers the type and the data but not
// the length.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    const QByteArray typeAndData = type + data;
    const auto checksum =
        quint32(crc32(0, reinterpret_cast<const Bytef *>(typeAndData.data()), uInt(typeAndData.size())));
    return hostile::be32(quint32(data.size())) + typeAndData + hostile::be32(checksum);
}

QByteArray zlibCompressed(const QByteArray &bytes)
{
    // compressBound gives the worst case for the buffer. compress then puts the real size into
    // size, and the rest is cut off.
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray compressed(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef *>(compressed.data()), &size, reinterpret_cast<const Bytef *>(bytes.constData()),
             uLong(bytes.size()));
    compressed.truncate(qsizetype(size));
    return compressed;
}

// Runs `program` with `arguments`, in which "IN" and "OUT" stand for the
// input and output files; the output read back.
QImage converted(const QString &program, QStringList arguments, const QByteArray &file, const QString &extension,
                 QString &problem)
{
    QTemporaryDir folder;
    const QString in = folder.filePath(QStringLiteral("in.") + extension);
    const QString out = folder.filePath(QStringLiteral("out.png"));
    QFile input(in);
    if (!input.open(QIODevice::WriteOnly) || input.write(file) != file.size()) {
        problem = QStringLiteral("cannot write ") + in;
        return {};
    }
    // Closing flushes the buffered bytes, so the other program finds the whole file.
    input.close();
    // The replacement also works inside a longer argument: PNG32:OUT keeps its prefix and gets the
    // path after it.
    arguments.replaceInStrings(QStringLiteral("IN"), in);
    arguments.replaceInStrings(QStringLiteral("OUT"), out);
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is false both when the program could not start and when it is still running
    // after 60 seconds.
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        problem = program + QStringLiteral(" failed (is it installed? scripts/install-dependencies --test): ") +
                  process.errorString() + QLatin1Char(' ') + QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    // The picture is loaded into memory here, before the folder is deleted on return.
    QImage image(out);
    if (image.isNull())
        problem = program + QStringLiteral(" wrote no picture");
    return image;
}

} // namespace

QByteArray profileAt(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage widelyColouredPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Red grows from 0 at the left to 255 at the right and green likewise from top to bottom,
    // while blue wraps round: at (10, 20) it is 330 % 256 = 74. The lower bound of 1 avoids
    // dividing by zero when a side is one pixel.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / std::max(width - 1, 1), y * 255 / std::max(height - 1, 1),
                                      (x * 7 + y * 13) % 256));
    return image;
}

// Expects png to begin with the signature and a header chunk, 33 bytes together, and does not
// check this.
QByteArray withPngChunk(const QByteArray &png, const QByteArray &type, const QByteArray &data)
{
    // The signature (8 bytes), then the header chunk (4 + 4 + 13 + 4).
    constexpr qsizetype afterHeader = 8 + 25;
    return png.left(afterHeader) + pngChunk(type, data) + png.mid(afterHeader);
}

QByteArray withPngProfile(const QByteArray &png, const QByteArray &profile)
{
    // The profile's name and its end, then the compression method (zlib).
    return withPngChunk(png, "iCCP", QByteArray("colours\0\0", 9) + zlibCompressed(profile));
}

QByteArray withJpegProfile(const QByteArray &jpeg, const QByteArray &profile)
{
    // The identifier, then this segment's number and the number of segments.
    const QByteArray data = QByteArray("ICC_PROFILE\0\1\1", 14) + profile;
    // The length field counts its own two bytes but not the marker. A profile of 1000 bytes gives
    // 1000 + 14 + 2 = 1016, stored high byte first as 03 F8. The largest allowed profile, 65519
    // bytes, just reaches the field's limit of 65535.
    const qsizetype length = data.size() + 2;
    const QByteArray segment = QByteArray("\xFF\xE2", 2) + char(length >> 8) + char(length & 0xFF) + data;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QImage convertedByVips(const QByteArray &file, const QString &extension, QString &problem)
{
    return converted(QStringLiteral("vips"),
                     {QStringLiteral("icc_transform"), QStringLiteral("IN"), QStringLiteral("OUT"),
                      QStringLiteral("srgb"), QStringLiteral("--intent"), QStringLiteral("relative"),
                      QStringLiteral("--depth"), QStringLiteral("8")},
                     file, extension, problem);
}

// Given a file with an embedded profile, -profile converts the colours from it to the named one.
// PNG32 forces an RGBA file.
QImage convertedByImageMagick(const QByteArray &file, const QString &extension, QString &problem)
{
    return converted(QStringLiteral("convert"),
                     {QStringLiteral("IN"), QStringLiteral("-profile"), SrgbProfilePath, QStringLiteral("-depth"),
                      QStringLiteral("8"), QStringLiteral("PNG32:OUT")},
                     file, extension, problem);
}

ChannelDifference channelDifference(const QImage &a, const QImage &b)
{
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    ChannelDifference difference;
    // Null or unequally sized pictures count as being as far apart as possible.
    if (first.size() != second.size() || first.isNull()) {
        difference.mean = difference.largest = 255;
        return difference;
    }
    std::array<long long, 3> sums{};
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y);
            const QRgb q = second.pixel(x, y);
            const std::array<int, 3> apart = {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                              std::abs(qBlue(p) - qBlue(q))};
            for (std::size_t channel = 0; channel < 3; ++channel) {
                sums[channel] += apart[channel];
                difference.largest = std::max(difference.largest, apart[channel]);
            }
        }
    // Each channel is averaged on its own and the worst one counts, so an error in one channel is
    // not thinned out by the other two. In a 2 x 2 picture with sums of 8, 2 and 0 the mean is 8 /
    // 4 = 2.
    difference.mean = double(*std::max_element(sums.begin(), sums.end())) / (double(first.width()) * first.height());
    return difference;
}

} // namespace testpictures
