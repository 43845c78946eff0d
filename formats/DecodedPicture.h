#pragma once

#include "raster/Raster.h"

#include <QString>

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
    // Empty on success; otherwise the reason, for example "not a picture Qt
    // can read".
    QString reason;
};

inline DecodedPicture refusedPicture(const QString &reason)
{
    return DecodedPicture{std::nullopt, reason};
}

} // namespace formats
