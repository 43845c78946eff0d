#pragma once

#include "messages/Failure.h"
#include "raster/Raster.h"

#include <optional>

namespace formats {

// The largest picture the program turns: at most this many pixels on
// either side...
inline constexpr int LargestPictureSide = 16384;
// ...and at most this many pixels in all.
inline constexpr long long LargestPictureArea = 100'000'000;

// Whether a picture of `width` x `height` pixels (both at least 0) is within
// both limits.
constexpr bool withinPictureLimits(long long width, long long height)
{
    return width <= LargestPictureSide && height <= LargestPictureSide && width * height <= LargestPictureArea;
}

// A decoded picture, or why there is none.
struct DecodedPicture
{
    std::optional<raster::Raster> picture;
    // Why there is no picture, for example not a picture Qt can read; the
    // default failure, which says nothing, when there is one.
    messages::Failure failure;
};

inline DecodedPicture refusedPicture(const messages::Failure &failure)
{
    return DecodedPicture{std::nullopt, failure};
}

} // namespace formats
