#pragma once

#include "messages/Failure.h"

#include <optional>

namespace formats {

// The largest picture the program opens: at most `side` pixels in either
// direction and at most `pixels` pixels in all.
struct PictureSizeLimits
{
    long long side = 0;
    long long pixels = 0;
};

// Why a picture of `width` x `height` pixels is refused: too large, naming
// the limit it passes (its width, its height, both, or, within both sides,
// its pixels) and that limit's value. Nothing when it is within the limits.
std::optional<messages::Failure> sizeLimitFailure(long long width, long long height, PictureSizeLimits limits);

} // namespace formats
