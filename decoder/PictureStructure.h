#pragma once

#include "SizeLimitReason.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace decoder {

// Reads what a picture file's own structure declares, without decoding any
// pixels, for the formats whose decoders allocate more than the one size
// QImageReader::size() reports, or accept a file that ends early:
//
// - GIF: the logical screen and every frame (the decoder allocates the
//   screen), and the blocks up to the trailer;
// - ICO and CUR: every image of the directory, whether PNG or BMP, and that
//   each lies inside the file;
// - BMP: its size, which Qt's reader does not report, that the file holds
//   every row its header declares (or, run-length coded, codes up to the
//   end), and that each colour mask is one run of bits;
// - PNG: every chunk up to the end, whole, the critical chunks with their
//   checksums right;
// - JPEG: its markers and segments up to the end marker;
// - XBM: that the file holds as many bytes of pixels as its size needs.
//
// Returns an empty string when the file may be decoded, or why not: a
// declared size beyond the limits of DecodedPicture.h, or a file that ends
// early or is damaged. `format` is QImageReader's name for it ("gif",
// "ico", ...); other formats pass.
QString structuralProblem(const QByteArray &bytes, const QByteArray &format);
// The same, and `declared` is the largest size (by area) the walk met
// within the limits, or 0 x 0 when it met none (PNG and JPEG, whose size
// QImageReader reports, and the formats it does not walk).
QString structuralProblem(const QByteArray &bytes, const QByteArray &format, QSize &declared);

// The reason given for a damaged picture: "the picture is damaged (DETAIL)",
// the detail without a library's prefix and in lower case.
QString damagedReason(const QString &detail);

// The reason given for a picture larger than the largest the program
// opens (DecodedPicture.h), naming the limit it passes (SizeLimitReason.h):
// "the picture is 20000 x 100 pixels; its width is larger than 16384".
QString tooLargeReason(long long width, long long height);

} // namespace decoder
