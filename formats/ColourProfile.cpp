#include "ColourProfile.h"

#include "FileBytes.h"
#include "PngStructure.h"

#include <QColorSpace>

#include <zlib.h>

#include <array>

namespace formats {

namespace {

// The largest profile a PNG may carry here: libpng's own limit on what an
// ancillary chunk may inflate to, beyond which it drops the chunk.
constexpr qsizetype LargestPngProfileBytes = 8'000'000;

// The zlib stream `compressed` inflated, or nothing when it is damaged, ends
// early or inflates to more than LargestPngProfileBytes.
QByteArray inflated(QByteArrayView compressed)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    stream.avail_in = uInt(compressed.size());
    QByteArray profile;
    std::array<char, 16384> piece;
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(piece.data());
        stream.avail_out = uInt(piece.size());
        status = inflate(&stream, Z_NO_FLUSH);
        profile.append(piece.data(), qsizetype(piece.size() - stream.avail_out));
        if (profile.size() > LargestPngProfileBytes)
            status = Z_MEM_ERROR;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? profile : QByteArray();
}

// The ICC profile of a PNG's iCCP chunk, inflated; empty when there is none
// where libpng takes one (before the palette and the pixels) or it cannot
// be inflated. The chunk holds the profile's name (1 to 79 bytes) and a
// zero, the compression method (0, zlib) and the compressed profile.
QByteArray pngProfile(const QByteArray &png)
{
    QByteArray profile;
    forEachPngChunk(FileBytes(png), [&](const PngChunk &chunk) {
        if (chunk.type == "iCCP") {
            const qsizetype nameEnd = chunk.data.indexOf('\0');
            if (nameEnd >= 1 && nameEnd + 2 <= chunk.data.size() && chunk.data[nameEnd + 1] == 0)
                profile = inflated(chunk.data.sliced(nameEnd + 2));
            return false;
        }
        return chunk.type != "PLTE" && chunk.type != "IDAT";
    });
    return profile;
}

// The colour space the picture's own embedded profile gives it; invalid when
// it has none that Qt could use.
QColorSpace embeddedColourSpace(const QImage &decoded, const QByteArray &file, const QByteArray &format)
{
    const QColorSpace reported = decoded.colorSpace();
    if (!reported.isValid())
        return {};
    if (format == "jpeg" || format == "jpg" || format == "tiff" || format == "tif" || format == "webp")
        return reported;
    // Qt's PNG reader makes a colour space of the gAMA, cHRM and sRGB chunks
    // too: only the one it made of the iCCP profile counts.
    if (format == "png") {
        const QByteArray profile = pngProfile(file);
        if (!profile.isEmpty() && reported.iccProfile() == profile)
            return reported;
    }
    return {};
}

} // namespace

namespace {

QColorTransform toSrgb(const QColorSpace &embedded)
{
    if (!embedded.isValid() || embedded == QColorSpace(QColorSpace::SRgb))
        return {};
    return embedded.transformationToColorSpace(QColorSpace::SRgb);
}

} // namespace

QColorTransform transformToSrgb(const QImage &decoded, const QByteArray &file, const QByteArray &format)
{
    return toSrgb(embeddedColourSpace(decoded, file, format));
}

QColorTransform profileTransformToSrgb(const QByteArray &iccProfile)
{
    return iccProfile.isEmpty() ? QColorTransform() : toSrgb(QColorSpace::fromIccProfile(iccProfile));
}

} // namespace formats
