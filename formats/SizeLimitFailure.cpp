/*
 * Compares a picture's sides with the side limit first and its area only when both sides fit, so a
 * failure names a single kind of limit.
 */
#include "SizeLimitFailure.h"

namespace formats {

std::optional<messages::Failure> sizeLimitFailure(long long width, long long height, PictureSizeLimits limits)
{
    using messages::SizeLimit;
    const bool wide = width > limits.side;
    const bool tall = height > limits.side;
    messages::Failure failure = messages::Failure::of(messages::FailureKind::TooLarge);
    failure.width = width;
    failure.height = height;
    failure.limit = limits.side;
    if (wide && tall)
        failure.sizeLimit = SizeLimit::WidthAndHeight;
    else if (wide || tall)
        failure.sizeLimit = wide ? SizeLimit::Width : SizeLimit::Height;
    // width x height > pixels, without a product that could overflow.
    else if (width > 0 && height > limits.pixels / width) {
        // The rounded-down quotient is still exact: for 100000000 pixels and a width of 10000 it
        // is 10000, so height 10000 passes and 10001 is refused.
        failure.sizeLimit = SizeLimit::Area;
        failure.limit = limits.pixels;
    } else
        return std::nullopt;
    return failure;
}

} // namespace formats
