#pragma once

#include "DecodedPicture.h"

#include <QByteArray>

namespace app {

// Decodes the picture file held in `bytes` with Qt's image readers, strictly:
//
// - any format Qt reads serves; anything else is "not a picture Qt can read";
// - every size the file declares (QImageReader's, and for GIF and ICO every
//   frame and screen; see structuralProblem()) is checked against
//   LargestPictureSide before any pixel is allocated;
// - a decoder's report of an error or a premature end refuses the picture,
//   and so does a warning it prints while decoding (except a PNG's notes on
//   its ancillary chunks, which never touch pixels); the warning is the
//   reason;
// - a file that ends before the pixels its headers declare, or whose
//   structure is damaged, is refused before it is decoded (see
//   structuralProblem()) where the decoder would not say so itself;
// - the picture is decoded once;
// - transparent pixels are composited over TransparencyBackground;
// - a 16-bit RGB PNG with a transparent colour, which Qt's reader gets
//   wrong, is decoded with libpng directly (see LibpngDecoder.h);
// - a BMP of packed channels (5-5-5, 5-6-5 and other bit fields) is decoded
//   here, each channel widened to its full range (see PackedChannelsBmp.h).
//
// This runs in the decoder process (see DecoderProcess.h); it is reached
// directly only by the fuzzer and the tests.
DecodedPicture decodePicture(const QByteArray &bytes);

// The colour every picture's transparent pixels are composited over, in the
// window, the batch and a pasted picture alike: the source box's own back
// colour (Store's, the default button face, 240, 240, 240), so that a
// transparent pixel looks like the box around the picture.
inline constexpr platform::Colour TransparencyBackground = platform::rgb(0xF0, 0xF0, 0xF0);

// The most a decoder may allocate for one picture, in megabytes: the largest
// picture at 16 bits a channel with alpha.
inline constexpr int DecoderAllocationLimitMegabytes = LargestPictureSide / 1024 * (LargestPictureSide / 1024) * 8;

// Keeps Qt from allocating more for one decoded picture than the largest
// picture needs. Called once at start-up.
void limitPictureAllocation();

} // namespace app
