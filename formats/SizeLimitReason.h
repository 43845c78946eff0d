#pragma once

#include <QString>

namespace formats {

// The largest picture the program opens: at most `side` pixels in either
// direction and at most `pixels` pixels in all.
struct PictureSizeLimits
{
    long long side = 0;
    long long pixels = 0;
};

// Why a picture of `width` x `height` pixels is refused, naming the limit
// it passes: "the picture is 20000 x 100 pixels; its width is larger than
// 16384" (or its height, or both), or, within both sides, "...; it has
// more than 100 million pixels". Empty when it is within the limits.
QString sizeLimitReason(long long width, long long height, PictureSizeLimits limits);

} // namespace formats
