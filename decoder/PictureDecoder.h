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
// - pixels the decoder did not write are never taken: the picture is decoded
//   twice, each time into memory filled with a different pattern, and
//   refused unless both agree.
//
// This runs in the decoder process (see DecoderProcess.h); it is reached
// directly only by the fuzzer and the tests.
DecodedPicture decodePicture(const QByteArray &bytes);

// The most a decoder may allocate for one picture, in megabytes: the largest
// picture at 16 bits a channel with alpha.
inline constexpr int DecoderAllocationLimitMegabytes = LargestPictureSide / 1024 * (LargestPictureSide / 1024) * 8;

// Keeps Qt from allocating more for one decoded picture than the largest
// picture needs. Called once at start-up.
void limitPictureAllocation();

} // namespace app
