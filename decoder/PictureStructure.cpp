#include "PictureStructure.h"

#include "DecodedPicture.h"

#include <QRegularExpression>

#include <cstdint>

namespace app {

namespace {

const QString EndsEarly = QStringLiteral("the file ends before the picture does");

bool fits(long long width, long long height)
{
    return width <= LargestPictureSide && height <= LargestPictureSide;
}

// Reads little- and big-endian words of `bytes`, reporting a read past its
// end instead of making one.
class Bytes
{
public:
    explicit Bytes(const QByteArray &bytes) : m_bytes(bytes) {}

    bool has(qsizetype at, qsizetype count) const { return at >= 0 && count >= 0 && at <= m_bytes.size() - count; }
    // Bytes past the end read as zero; callers check has() first.
    std::uint8_t u8(qsizetype at) const { return at >= 0 && at < m_bytes.size() ? std::uint8_t(m_bytes[at]) : 0; }
    std::uint16_t le16(qsizetype at) const { return std::uint16_t(u8(at) | u8(at + 1) << 8); }
    std::uint32_t le32(qsizetype at) const { return std::uint32_t(le16(at)) | std::uint32_t(le16(at + 2)) << 16; }
    std::uint32_t be32(qsizetype at) const
    {
        return std::uint32_t(u8(at)) << 24 | std::uint32_t(u8(at + 1)) << 16 | std::uint32_t(u8(at + 2)) << 8 | u8(at + 3);
    }
    qsizetype size() const { return m_bytes.size(); }
    bool startsWith(qsizetype at, QByteArrayView prefix) const
    {
        return has(at, prefix.size()) && QByteArrayView(m_bytes).sliced(at, prefix.size()) == prefix;
    }

private:
    const QByteArray &m_bytes;
};

// Skips a chain of GIF data sub-blocks from `at`; returns where the chain
// ends, past its empty block, or -1 if the file ends first.
qsizetype skipSubBlocks(const Bytes &gif, qsizetype at)
{
    while (gif.has(at, 1)) {
        const int length = gif.u8(at);
        at += 1 + length;
        if (length == 0)
            return at;
    }
    return -1;
}

QString gifProblem(const Bytes &gif)
{
    if (!gif.has(0, 13))
        return EndsEarly;
    const int screenWidth = gif.le16(6);
    const int screenHeight = gif.le16(8);
    if (!fits(screenWidth, screenHeight))
        return tooLargeReason(screenWidth, screenHeight);
    const int flags = gif.u8(10);
    qsizetype at = 13 + (flags & 0x80 ? 3 << ((flags & 7) + 1) : 0);
    bool frames = false;
    while (gif.has(at, 1)) {
        switch (gif.u8(at)) {
        case 0x3B: // trailer
            return frames ? QString() : QStringLiteral("the picture holds no image");
        case 0x21: // extension: label, then sub-blocks
            at = skipSubBlocks(gif, at + 2);
            break;
        case 0x2C: { // image descriptor
            if (!gif.has(at, 10))
                return EndsEarly;
            const long long left = gif.le16(at + 1);
            const long long top = gif.le16(at + 3);
            const long long width = gif.le16(at + 5);
            const long long height = gif.le16(at + 7);
            if (!fits(left + width, top + height))
                return tooLargeReason(left + width, top + height);
            const int imageFlags = gif.u8(at + 9);
            at += 10 + (imageFlags & 0x80 ? 3 << ((imageFlags & 7) + 1) : 0);
            // The LZW code size, then the image data.
            at = skipSubBlocks(gif, at + 1);
            frames = true;
            break;
        }
        default:
            return QStringLiteral("the picture is damaged (an unknown GIF block)");
        }
        if (at < 0)
            return EndsEarly;
    }
    return EndsEarly;
}

QString iconProblem(const Bytes &icon)
{
    if (!icon.has(0, 6))
        return EndsEarly;
    const int count = icon.le16(4);
    if (count == 0)
        return QStringLiteral("the picture holds no image");
    for (int entry = 0; entry < count; ++entry) {
        const qsizetype at = 6 + qsizetype(entry) * 16;
        if (!icon.has(at, 16))
            return EndsEarly;
        const qsizetype size = icon.le32(at + 8);
        const qsizetype offset = icon.le32(at + 12);
        if (!icon.has(offset, size))
            return EndsEarly;
        long long width = 0;
        long long height = 0;
        if (icon.startsWith(offset, "\x89PNG\r\n\x1a\n")) {
            if (!icon.has(offset + 16, 8))
                return EndsEarly;
            width = icon.be32(offset + 16);
            height = icon.be32(offset + 20);
        } else {
            // A BMP info header; its height counts the mask's rows too.
            if (!icon.has(offset + 4, 8))
                return EndsEarly;
            width = std::abs(std::int64_t(std::int32_t(icon.le32(offset + 4))));
            height = std::abs(std::int64_t(std::int32_t(icon.le32(offset + 8)))) / 2;
        }
        if (!fits(width, height))
            return tooLargeReason(width, height);
    }
    return {};
}

// Qt's BMP reader reports no size before it allocates.
QString bmpProblem(const Bytes &bmp)
{
    if (!bmp.has(14, 4))
        return EndsEarly;
    const std::uint32_t headerSize = bmp.le32(14);
    long long width = 0;
    long long height = 0;
    if (headerSize == 12) {
        if (!bmp.has(18, 4))
            return EndsEarly;
        width = bmp.le16(18);
        height = bmp.le16(20);
    } else {
        if (!bmp.has(18, 8))
            return EndsEarly;
        width = std::abs(std::int64_t(std::int32_t(bmp.le32(18))));
        height = std::abs(std::int64_t(std::int32_t(bmp.le32(22))));
    }
    return fits(width, height) ? QString() : tooLargeReason(width, height);
}

QString xbmProblem(const QByteArray &xbm)
{
    static const QRegularExpression widthLine(QStringLiteral("#define\\s+\\S*width\\s+(\\d+)"));
    static const QRegularExpression heightLine(QStringLiteral("#define\\s+\\S*height\\s+(\\d+)"));
    static const QRegularExpression hexByte(QStringLiteral("0[xX][0-9a-fA-F]{1,2}\\b"));
    const QString text = QString::fromLatin1(xbm);
    const QRegularExpressionMatch width = widthLine.match(text);
    const QRegularExpressionMatch height = heightLine.match(text);
    if (!width.hasMatch() || !height.hasMatch())
        return {};
    const long long columns = width.captured(1).left(9).toLongLong();
    const long long rows = height.captured(1).left(9).toLongLong();
    if (!fits(columns, rows))
        return tooLargeReason(columns, rows);
    const qsizetype body = text.indexOf(QLatin1Char('{'));
    if (body < 0)
        return EndsEarly;
    long long needed = (columns + 7) / 8 * rows;
    auto bytes = hexByte.globalMatch(QStringView(text).sliced(body));
    while (needed > 0 && bytes.hasNext()) {
        bytes.next();
        --needed;
    }
    return needed > 0 ? EndsEarly : QString();
}

} // namespace

QString tooLargeReason(long long width, long long height)
{
    return QStringLiteral("the picture is %1 x %2 pixels, larger than %3 x %3").arg(width).arg(height).arg(LargestPictureSide);
}

QString structuralProblem(const QByteArray &bytes, const QByteArray &format)
{
    if (format == "gif")
        return gifProblem(Bytes(bytes));
    if (format == "ico" || format == "cur")
        return iconProblem(Bytes(bytes));
    if (format == "bmp")
        return bmpProblem(Bytes(bytes));
    if (format == "xbm")
        return xbmProblem(bytes);
    return {};
}

} // namespace app
