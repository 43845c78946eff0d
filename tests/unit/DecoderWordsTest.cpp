// What the decoders say reaches the user in the program's words, and their
// notes on ancillary data refuse nothing.
#include "formats/PictureDecoder.h"
#include "messages/FailureReason.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// `png` with a chunk of `type` and `data` put right after its header.
QByteArray withChunkAfterHeader(const QByteArray &png, const char *type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    const QByteArray typed = QByteArray(type, 4) + data;
    chunk += typed;
    QByteArray crc(4, '\0');
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))), crc.data());
    chunk += crc;
    constexpr int HeaderEnd = 8 + 4 + 4 + 13 + 4;
    return png.left(HeaderEnd) + chunk + png.mid(HeaderEnd);
}

TEST(DecoderWordsTest, AnInvalidTimeChunkIsIgnoredAsLibpngDoes)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(200, 100, 50));
    // Year 2026, month 13, day 40: libpng warns and ignores the chunk.
    const QByteArray time = QByteArray::fromHex("07ea0d28000000");
    const formats::DecodedPicture decoded = formats::decodePicture(withChunkAfterHeader(pngOf(image), "tIME", time));
    ASSERT_TRUE(decoded.picture) << messages::failureReason(decoded.failure).toStdString();
    EXPECT_EQ(decoded.picture->pixel(3, 3), raster::rgb(200, 100, 50));
}

TEST(DecoderWordsTest, AReadersOwnWordsInLowerCase)
{
    // A binary PPM cut within its pixels: Qt's reader says "Unable to read
    // image data".
    QByteArray ppm = "P6\n4 4\n255\n";
    ppm += QByteArray(4 * 4 * 3, '\x40');
    const messages::Failure failure = formats::decodePicture(ppm.left(ppm.size() - 10)).failure;
    const QString reason = messages::failureReason(failure);
    ASSERT_EQ(failure.kind, messages::FailureKind::Damaged) << reason.toStdString();
    EXPECT_EQ(reason, QStringLiteral("the picture is damaged (%1)").arg(failure.detail));
    const QString &detail = failure.detail;
    ASSERT_FALSE(detail.isEmpty());
    EXPECT_FALSE(detail.startsWith(QStringLiteral("lib"))) << reason.toStdString();
    EXPECT_FALSE(detail[0].isUpper()) << reason.toStdString();
}

} // namespace
