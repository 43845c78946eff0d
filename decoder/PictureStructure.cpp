#include "PictureStructure.h"

#include "BmpLayout.h"
#include "DecodedPicture.h"
#include "FileBytes.h"
#include "GifPixels.h"
#include "messages/SystemReason.h"

#include <QRegularExpression>

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace decoder {

namespace {

const QString EndsEarly = QStringLiteral("the file ends before the picture does");

// The sizes a file declares, as its walk meets them: the largest area
// among them, and the reason the first one beyond the limits is refused.
class DeclaredSizes
{
public:
    // Records one declared size; false when it is beyond the limits.
    bool fits(long long width, long long height)
    {
        if (!withinPictureLimits(width, height))
            return false;
        if (width * height > qsizetype(m_largest.width()) * m_largest.height())
            m_largest = QSize(int(width), int(height));
        return true;
    }
    QSize largest() const { return m_largest; }

private:
    QSize m_largest{0, 0};
};

// Skips a chain of GIF data sub-blocks from `at`; returns where the chain
// ends, past its empty block, or -1 if the file ends first.
qsizetype skipSubBlocks(const FileBytes &gif, qsizetype at)
{
    while (gif.has(at, 1)) {
        const int length = gif.u8(at);
        at += 1 + length;
        if (length == 0)
            return at;
    }
    return -1;
}

QString gifProblem(const FileBytes &gif, DeclaredSizes &sizes)
{
    if (!gif.has(0, 13))
        return EndsEarly;
    const int screenWidth = gif.le16(6);
    const int screenHeight = gif.le16(8);
    if (!sizes.fits(screenWidth, screenHeight))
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
            if (!sizes.fits(left + width, top + height))
                return tooLargeReason(left + width, top + height);
            const int imageFlags = gif.u8(at + 9);
            at += 10 + (imageFlags & 0x80 ? 3 << ((imageFlags & 7) + 1) : 0);
            // The LZW code size, then the image data.
            if (gifPixelsMissing(gif, at, width * height)) return damagedReason(QStringLiteral("part of it is missing"));
            at = skipSubBlocks(gif, at + 1);
            frames = true;
            break;
        }
        default:
            return damagedReason(QStringLiteral("an unknown GIF block"));
        }
        if (at < 0)
            return EndsEarly;
    }
    return EndsEarly;
}

QString iconProblem(const FileBytes &icon, DeclaredSizes &sizes)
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
        if (!sizes.fits(width, height))
            return tooLargeReason(width, height);
    }
    return {};
}

// Whether the set bits of `mask` are all next to each other.
bool contiguous(std::uint32_t mask)
{
    const std::uint32_t shifted = mask == 0 ? 0 : mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// A file that ends within the pixels its headers declare.
QString partMissing()
{
    return damagedReason(QStringLiteral("part of it is missing"));
}

// Follows a BMP's run-length codes to the end-of-picture code. Qt's reader
// leaves a pixel the codes skip (a row ended early, a move, the picture
// ended early) as it found it, which is no colour the file gives; such a
// picture is refused as one cut short, and so is a run past its row's end
// or the picture's, and codes that stop before the end-of-picture code.
QString rleProblem(const FileBytes &bmp, const BmpLayout &layout)
{
    qsizetype at = layout.pixelsAt;
    long long row = 0;
    long long column = 0;
    const auto whole = [&] { return row == layout.height || (row == layout.height - 1 && column == layout.width); };
    while (true) {
        if (!bmp.has(at, 2))
            return partMissing();
        const int count = bmp.u8(at);
        const int code = bmp.u8(at + 1);
        at += 2;
        if (count > 0) { // a run of one value
            column += count;
        } else if (code == 0) { // the end of a row
            if (column < layout.width)
                return partMissing();
            ++row;
            column = 0;
        } else if (code == 1) { // the end of the picture
            return whole() ? QString() : partMissing();
        } else if (code == 2) { // a move right and up, past pixels
            if (!bmp.has(at, 2))
                return partMissing();
            if (bmp.u8(at) != 0 || bmp.u8(at + 1) != 0)
                return partMissing();
            at += 2;
        } else { // `code` pixels as they are, padded to a 16-bit word
            const qsizetype bytes = layout.compression == BmpLayout::Rle8 ? code : (code + 1) / 2;
            if (!bmp.has(at, bytes))
                return partMissing();
            at += bytes + bytes % 2;
            column += code;
        }
        if (column > layout.width || row > layout.height || (row == layout.height && column > 0))
            return damagedReason(QStringLiteral("a run goes past the end of its row"));
    }
}

// Qt's BMP reader reports no size before it allocates, and reads a file
// that ends within its pixels without complaint.
QString bmpProblem(const FileBytes &bmp, DeclaredSizes &sizes)
{
    const std::optional<BmpLayout> layout = bmpLayout(bmp);
    if (!layout)
        return EndsEarly;
    if (!sizes.fits(layout->width, layout->height))
        return tooLargeReason(layout->width, layout->height);
    if (layout->declaredWidth < 0)
        return damagedReason(QStringLiteral("a BMP of negative width"));
    if (layout->packedChannels && !std::all_of(layout->masks.begin(), layout->masks.end(), contiguous))
        return damagedReason(QStringLiteral("a BMP colour mask with gaps"));
    if (layout->packedChannels && layout->pixelsAt < layout->headersEnd)
        return damagedReason(QStringLiteral("the BMP's pixels start within its headers"));
    if (layout->uncompressed())
        return bmp.has(layout->pixelsAt, layout->rowBytes() * layout->height) ? QString() : partMissing();
    if (layout->compression == BmpLayout::Rle8 || layout->compression == BmpLayout::Rle4)
        return rleProblem(bmp, *layout);
    return {};
}

// Walks a PNG's chunks to its end: every chunk whole, the critical ones
// (the header, palette, pixels and end, which libpng may not all read) with
// their checksums right, and pixel data before the end.
QString pngProblem(const FileBytes &png)
{
    qsizetype at = 8;
    bool pixels = false;
    while (png.has(at, 12)) {
        const std::uint32_t length = png.be32(at);
        if (!png.has(at, 12 + qsizetype(length)))
            return partMissing();
        const QByteArrayView typeAndData = png.view(at + 4, 4 + qsizetype(length));
        const bool critical = (typeAndData[0] & 0x20) == 0;
        const auto checksum = std::uint32_t(
            crc32(0, reinterpret_cast<const Bytef *>(typeAndData.data()), uInt(typeAndData.size())));
        if (critical && checksum != png.be32(at + 8 + qsizetype(length)))
            return damagedReason(QStringLiteral("a PNG chunk's checksum is wrong"));
        const QByteArrayView type = typeAndData.first(4);
        if (type == "IDAT")
            pixels = true;
        if (type == "IEND")
            return pixels ? QString() : QStringLiteral("the picture holds no image");
        at += 12 + qsizetype(length);
    }
    return partMissing();
}

// Follows a JPEG's markers and segments to its end marker. A file cut
// between two scans of a progressive JPEG, or within its end marker,
// decodes without a word from libjpeg.
QString jpegProblem(const FileBytes &jpeg)
{
    constexpr std::uint8_t EndOfImage = 0xD9;
    constexpr std::uint8_t StartOfScan = 0xDA;
    qsizetype at = 2;
    while (jpeg.has(at, 2)) {
        if (jpeg.u8(at) != 0xFF) { // stray bytes, which libjpeg reports
            ++at;
            continue;
        }
        const std::uint8_t marker = jpeg.u8(at + 1);
        if (marker == EndOfImage)
            return {};
        // Fill bytes, restart markers, and markers without a segment.
        if (marker == 0xFF || (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (!jpeg.has(at + 2, 2))
            return partMissing();
        at += 2 + (jpeg.u8(at + 2) << 8 | jpeg.u8(at + 3));
        if (marker != StartOfScan)
            continue;
        // The coded data: up to a 0xFF that is neither a stuffed zero nor a
        // restart marker.
        for (at = jpeg.indexOf(char(0xFF), at); at >= 0 && jpeg.has(at, 2); at = jpeg.indexOf(char(0xFF), at + 1)) {
            const std::uint8_t next = jpeg.u8(at + 1);
            if (next != 0 && !(next >= 0xD0 && next <= 0xD7))
                break;
        }
        if (at < 0)
            return partMissing();
    }
    return partMissing();
}

QString xbmProblem(const QByteArray &xbm, DeclaredSizes &sizes)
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
    if (!sizes.fits(columns, rows))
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

QString damagedReason(const QString &detail)
{
    // A library's own words ("libpng warning: ...", "Unable to read image
    // data") in the style of the program's reasons.
    static const QRegularExpression library(QStringLiteral("^lib[a-z]+ (warning|error): "));
    return QStringLiteral("the picture is damaged (%1)").arg(messages::asReason(QString(detail).remove(library)));
}

QString tooLargeReason(long long width, long long height)
{
    return sizeLimitReason(width, height, {LargestPictureSide, LargestPictureArea});
}

QString structuralProblem(const QByteArray &bytes, const QByteArray &format)
{
    QSize declared;
    return structuralProblem(bytes, format, declared);
}

QString structuralProblem(const QByteArray &bytes, const QByteArray &format, QSize &declared)
{
    DeclaredSizes sizes;
    const QString problem = [&] {
        if (format == "gif")
            return gifProblem(FileBytes(bytes), sizes);
        if (format == "ico" || format == "cur")
            return iconProblem(FileBytes(bytes), sizes);
        if (format == "png")
            return pngProblem(FileBytes(bytes));
        if (format == "jpeg")
            return jpegProblem(FileBytes(bytes));
        if (format == "bmp")
            return bmpProblem(FileBytes(bytes), sizes);
        if (format == "xbm")
            return xbmProblem(bytes, sizes);
        return QString();
    }();
    declared = sizes.largest();
    return problem;
}

} // namespace decoder
