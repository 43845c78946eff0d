/*
 * Decodes a TIFF through libtiff's RGBA interface into a QImage, then finishes it outside libtiff:
 * red and blue are swapped, the picture is turned upright, converted by its embedded profile and
 * composited over the background. Refusals come from libtiff's support checks, the picture limits
 * and the messages gathered meanwhile. Once TIFFRGBAImageBegin() succeeds, no return comes before
 * TIFFRGBAImageEnd().
 */
#include "LibtiffDecoder.h"

#include "ColourProfile.h"
#include "ExifOrientation.h"
#include "LibtiffMessages.h"
#include "Refusals.h"
#include "TiffFile.h"
#include "TiffStructure.h"

#include "raster/ImageConversion.h"

#include <QImage>

namespace formats {

DecodedPicture decodeTiffWithLibtiff(const QByteArray &bytes, raster::Colour background)
{
    // Declared before the file, so that messages from opening it are caught and the handlers
    // outlive it.
    LibtiffMessages messages;
    const TiffFile file(bytes);
    TIFF *tiff = file.tiff();
    if (!tiff)
        return refusedPicture(damaged(messages.first(LibtiffMessages::Bearing::Damage)));
    char why[1024] = {};
    if (!TIFFRGBAImageOK(tiff, why))
        return refusedPicture(tiffNotSupported(QString::fromLatin1(why)));
    TIFFRGBAImage reading = {};
    // The 0 lets libtiff carry on past read errors, so the messages are searched for damage
    // afterwards.
    if (!TIFFRGBAImageBegin(&reading, tiff, 0, why))
        return refusedPicture(tiffNotSupported(QString::fromLatin1(why)));
    // As stored, top row first: the orientation is applied below, all
    // eight of it (libtiff's own route flips but never transposes).
    reading.req_orientation = reading.orientation;
    const int orientation = reading.orientation;
    uint32_t profileBytes = 0;
    const void *profile = nullptr;
    // Copied, because the profile's bytes belong to libtiff's open file.
    const QByteArray iccProfile = TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &profileBytes, &profile) && profile
                                      ? QByteArray(static_cast<const char *>(profile), qsizetype(profileBytes))
                                      : QByteArray();
    QImage stored;
    if (withinPictureLimits(reading.width, reading.height))
        stored = QImage(int(reading.width), int(reading.height), QImage::Format_ARGB32_Premultiplied);
    bool read = false;
    if (!stored.isNull()) {
        // libtiff's words are 0xAABBGGRR, premultiplied: ARGB32's with red
        // and blue swapped.
        read = TIFFRGBAImageGet(&reading, reinterpret_cast<uint32_t *>(stored.bits()), reading.width, reading.height) != 0;
    }
    TIFFRGBAImageEnd(&reading);
    // Also reached when the image could not be allocated, not only when the limits ruled it out.
    if (stored.isNull())
        return refusedPicture(tooLarge(reading.width, reading.height));
    if (const QString problem = messages.first(LibtiffMessages::Bearing::Damage); !problem.isEmpty() || !read)
        return refusedPicture(damaged(problem.isEmpty() ? QStringLiteral("unable to read image data") : problem));
    return DecodedPicture{raster::rasterOver(upright(std::move(stored).rgbSwapped(), orientation), background,
                                             profileTransformToSrgb(iccProfile)),
                          {}};
}

} // namespace formats
