/*
 * Decides from a TIFF's first directory whether the picture may go on to be decoded. The bytes are
 * opened through TiffFile, the size is checked first, then libtiff's messages, then where the
 * pixel data lies. The layout this yields is what tiffUnsupportedByQt judges, while
 * tiffNotSupported words a refusal that comes from libtiff itself.
 */
#include "TiffStructure.h"

#include "LibtiffMessages.h"
#include "TiffFile.h"

#include "messages/SystemReason.h"


namespace formats {

Refusal tiffProblem(const QByteArray &bytes, DeclaredSizes &sizes, TiffLayout &layout)
{
    // Declared before the file so that it exists while libtiff opens the bytes and outlives the
    // closing.
    LibtiffMessages messages;
    const TiffFile file(bytes);
    TIFF *tiff = file.tiff();
    const auto damage = [&messages]() -> Refusal {
        const QString problem = messages.first(LibtiffMessages::Bearing::Damage);
        if (!problem.isEmpty())
            return damaged(problem);
        return {};
    };
    if (!tiff) {
        if (const Refusal problem = damage())
            return problem;
        return damaged(QStringLiteral("its first directory cannot be read"));
    }
    // TIFFGetField leaves its variable alone when the tag is absent, so a missing size stays 0.
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bits = 1;
    uint16_t format = SAMPLEFORMAT_UINT;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    // The size first: a file beyond the limits is refused as that, whatever
    // else is wrong with it.
    if (!sizes.fits(width, height))
        return tooLarge(width, height);
    if (const Refusal problem = damage())
        return problem;
    // Filled only from here on: a refusal above leaves the caller's layout as it was.
    layout = {int(width), int(height), bits, format == SAMPLEFORMAT_IEEEFP, TIFFIsTiled(tiff) != 0};
    // The strips' or tiles' offsets and byte counts, checked for the first
    // image only: further ones are never decoded.
    const uint32_t pieces = TIFFNumberOfStrips(tiff);
    for (uint32_t piece = 0; piece < pieces; ++piece) {
        const uint64_t at = TIFFGetStrileOffset(tiff, piece);
        const uint64_t count = TIFFGetStrileByteCount(tiff, piece);
        // The count is compared with what is left after the offset, since adding the two could
        // wrap around. In a file of 1000 bytes, offset 900 with 100 bytes passes and with 101 is
        // refused.
        if (at == 0 || at > uint64_t(bytes.size()) || count > uint64_t(bytes.size()) - at)
            return damaged(QStringLiteral("a %1 lies outside the file").arg(layout.tiled ? QStringLiteral("tile")
                                                                                         : QStringLiteral("strip")));
    }
    // Asked again, as the calls in the loop may have brought new messages.
    return damage();
}

Refusal tiffUnsupportedByQt(const TiffLayout &layout)
{
    // Both conditions are needed: 64-bit integers and 32-bit floating point pass here.
    if (layout.floatingPoint && layout.bitsPerSample == 64)
        return messages::Failure::withDetail(messages::FailureKind::NotSupported,
                                             QStringLiteral("TIFF pictures of 64-bit floating-point samples"));
    return {};
}

messages::Failure tiffNotSupported(const QString &why)
{
    return messages::Failure::withDetail(messages::FailureKind::NotSupported,
                                         QStringLiteral("TIFF pictures that libtiff cannot read (%1)").arg(messages::asReason(why)));
}

} // namespace formats
