#pragma once

#include "DecodedPicture.h"

#include <QByteArray>
#include <QSize>

#include <functional>
#include <optional>

namespace formats {

// Decodes the picture file held in `bytes` with Qt's image readers, strictly:
//
// - any format Qt reads serves; anything else is not a picture;
// - every size the file declares (QImageReader's, and for GIF and ICO every
//   frame and screen; see structuralProblem()) is checked against
//   the limits of DecodedPicture.h before any pixel is allocated;
// - a decoder's report of an error or a premature end refuses the picture,
//   and so does a warning it prints while decoding (except a PNG's notes on
//   its ancillary chunks, which never touch pixels); the warning is the
//   damage's detail;
// - a file that ends before the pixels its headers declare, or whose
//   structure is damaged, is refused before it is decoded (see
//   structuralProblem()) where the decoder would not say so itself;
// - the picture is decoded once, and turned upright by its EXIF
//   orientation (the declared sizes are those before the turn);
// - transparent pixels are composited over TransparencyBackground;
// - a 16-bit RGB PNG with a transparent colour, which Qt's reader gets
//   wrong, is decoded with libpng directly (see LibpngDecoder.h);
// - a BMP of packed channels (5-5-5, 5-6-5 and other bit fields) is decoded
//   here, each channel widened to its full range (see PackedChannelsBmp.h);
// - the format is chosen by the file's content (PictureFormat.h);
// - a TIFF is refused as damaged when libtiff warns about its strips or
//   tiles or reports an error while Qt reads it (LibtiffMessages.h); a tiled
//   one, which Qt's reader fails on, is decoded with libtiff directly (see
//   LibtiffDecoder.h), and one of 64-bit floating-point samples, which
//   neither reads, is refused as not supported;
// - a PNG's eXIf orientation and a WebP's EXIF orientation, which Qt's
//   readers ignore, are applied too (ExifOrientation.h).
//
// This runs in the decoder process (see decoder/DecoderProcess.h); it is
// reached directly only by the fuzzer and the tests.
//
// What a file declares before any pixel of it is decoded: its size (the
// largest it declares, by area; 0 x 0 if it declares none), and the bytes
// a pixel of the image its reader makes takes (16 for a TIFF of 32-bit
// floating-point samples, 8 for 16-bit channels, 4 otherwise).
struct DeclaredPicture
{
    QSize size;
    int bytesPerPixel = 4;
};

// `beforeDecoding`, if given, is called once the file's declared size is
// known and before any pixel is decoded; a failure it returns refuses the
// picture. The decoder process sets its memory and processor limits there.
//
// With `input` at GivenBackAsRead, the memory of `bytes` may be given back
// to the system as the decode reads through it (see ReadOnceDevice.h): for
// the decoder process's own copy of its input, which nothing reads after.
using BeforeDecoding = std::function<std::optional<messages::Failure>(const DeclaredPicture &declared)>;
enum class InputMemory { Kept, GivenBackAsRead };
DecodedPicture decodePicture(const QByteArray &bytes, const BeforeDecoding &beforeDecoding = {},
                             InputMemory input = InputMemory::Kept);

// The colour every picture's transparent pixels are composited over, in the
// window, the batch and a pasted picture alike: the source box's own back
// colour (the source box's, the default button face, 240, 240, 240), so that a
// transparent pixel looks like the box around the picture.
inline constexpr raster::Colour TransparencyBackground = raster::rgb(0xF0, 0xF0, 0xF0);

// The bytes a pixel of a decoded picture may take: the widest image Qt's
// readers make, 32-bit floating-point channels with alpha (a TIFF's).
inline constexpr int DecodedBytesPerPixel = 16;

// The pixels a decode is budgeted for: the declared size's, or the largest
// area when the file declares none.
inline long long budgetedArea(QSize declared)
{
    return declared.isEmpty() ? LargestPictureArea : (long long)declared.width() * declared.height();
}

// The most a decoder may allocate for one image of a picture declared as
// `declared`, in megabytes (at least 1): budgetedArea() at
// DecodedBytesPerPixel.
int allocationLimitMegabytes(QSize declared);

// Keeps Qt from allocating more for one decoded picture than the largest
// picture within the limits needs. Called once at start-up, where no
// decoder process sets a limit for the picture it is given.
void limitPictureAllocation();

} // namespace formats
