#pragma once

#include "SizeLimitReason.h"

#include <QByteArray>
#include <QString>

namespace app {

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
// declared size beyond LargestPictureSide in either direction, or a file that ends
// early or is damaged. `format` is QImageReader's name for it ("gif",
// "ico", ...); other formats pass.
QString structuralProblem(const QByteArray &bytes, const QByteArray &format);

// The reason given for a damaged picture: "the picture is damaged (DETAIL)".
QString damagedReason(const QString &detail);

// The reason given for a picture larger than the largest the program
// opens (DecodedPicture.h), naming the limit it passes (SizeLimitReason.h):
// "the picture is 5000 x 100 pixels; its width is larger than 4096".
QString tooLargeReason(long long width, long long height);

} // namespace app
