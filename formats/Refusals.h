#pragma once

#include <QString>

namespace formats {

// The reasons the format code refuses a picture with.

// A damaged picture: "the picture is damaged (DETAIL)", the detail without
// a library's prefix and in lower case.
QString damagedReason(const QString &detail);

// A picture larger than the largest the program opens (DecodedPicture.h),
// naming the limit it passes (SizeLimitReason.h): "the picture is 20000 x
// 100 pixels; its width is larger than 16384".
QString tooLargeReason(long long width, long long height);

// A file that ends before its structure does.
QString endsEarlyReason();

// A file that ends within the pixels its headers declare.
QString partMissingReason();

// A file whose structure is whole but holds no image at all.
QString noImageReason();

} // namespace formats
