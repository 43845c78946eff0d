#pragma once

#include "messages/Failure.h"

#include <QString>

#include <optional>

namespace formats {

// The failures the format code refuses a picture with.

// What a check of a picture finds: nothing, or why it is refused.
using Refusal = std::optional<messages::Failure>;

// A damaged picture, `detail` saying how: a library's words are given
// without its prefix ("libpng warning: ") and in lower case.
messages::Failure damaged(const QString &detail);

// A picture larger than the largest the program opens (DecodedPicture.h),
// naming the limit it passes (SizeLimitFailure.h).
messages::Failure tooLarge(long long width, long long height);

// A file that ends before its structure does.
messages::Failure endsEarly();

// A file that ends within the pixels its headers declare.
messages::Failure partMissing();

// A file whose structure is whole but holds no image at all.
messages::Failure noImage();

} // namespace formats
