#pragma once

#include "formats/DecodedPicture.h"
#include "raster/Raster.h"

#include <cstddef>
#include <optional>

namespace decoder {

// The descriptor on which the decoder process finds the shared memory.
inline constexpr int SharedPixelsDescriptor = 3;

// Memory the decoder process leaves the picture's pixels in, so that they
// reach the program without passing through the pipe and without fresh pages
// of its own: a memory file as large as the largest picture, whose pages are
// taken only as they are written. The program makes it and hands it to the
// decoder process; once that process has gone, take() seals it, so that
// nothing can change it any more, and maps the pixels as a raster.
class SharedPixels
{
public:
    // The largest picture by area.
    static constexpr std::size_t Bytes = std::size_t(formats::LargestPictureArea) * sizeof(raster::Colour);

    SharedPixels();
    ~SharedPixels();
    SharedPixels(const SharedPixels &) = delete;
    SharedPixels &operator=(const SharedPixels &) = delete;

    // -1 when none could be made: the decoder then sends its pixels through
    // the pipe.
    int descriptor() const { return m_descriptor; }

    // The `width` x `height` picture at the start of the memory, as the
    // decoder left it, or nothing when the memory can no longer be sealed (a
    // process still maps it for writing) or does not hold that many pixels.
    // The pixels are not checked here. Once: the memory is gone afterwards.
    std::optional<raster::Raster> take(int width, int height);

private:
    int m_descriptor = -1;
};

// In the decoder process, before the sandbox closes `descriptor`: maps the
// shared memory there and places the next raster made on this thread in it
// (raster::placeNextPixelsIn()). Returns where it starts, or nullptr when
// `descriptor` holds no such memory.
const void *placePixelsInSharedMemory(int descriptor);

} // namespace decoder
