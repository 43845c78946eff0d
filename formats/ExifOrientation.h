#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace formats {

// EXIF orientation for the formats whose Qt reader ignores it (PNG's eXIf
// chunk, WebP's EXIF chunk); Qt applies JPEG's and TIFF's itself.

// The orientation tag (1 to 8) of EXIF data that starts with its TIFF
// header ("II*\0" or "MM\0*", possibly after "Exif\0\0"): the first
// directory's Orientation entry, or 1 (as stored) when there is none or
// the data is cut off or holds no valid value.
int exifOrientation(QByteArrayView exif);

// The orientation a PNG's eXIf chunk or a WebP's EXIF chunk declares, or 1;
// `bytes` is a whole file whose structure has been walked.
int pngExifOrientation(const QByteArray &png);
int webpExifOrientation(QByteArrayView webp);

// `stored` shown as `orientation` (1 to 8) says: turned and mirrored
// upright.
QImage upright(const QImage &stored, int orientation);

} // namespace formats
