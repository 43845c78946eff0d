#include "Refusals.h"

#include "DecodedPicture.h"
#include "SizeLimitFailure.h"
#include "messages/SystemReason.h"

#include <QRegularExpression>

namespace formats {

using messages::Failure;
using messages::FailureKind;

Failure damaged(const QString &detail)
{
    // A library's own words ("libpng warning: ...", "Unable to read image
    // data") in the style of the program's reasons.
    static const QRegularExpression library(QStringLiteral("^lib[a-z]+ (warning|error): "));
    return Failure::withDetail(FailureKind::Damaged, messages::asReason(QString(detail).remove(library)));
}

Failure tooLarge(long long width, long long height)
{
    // Asked for sizes beyond the limits only (withinPictureLimits()).
    return sizeLimitFailure(width, height, {LargestPictureSide, LargestPictureArea})
        .value_or(Failure::of(FailureKind::TooLarge));
}

Failure endsEarly()
{
    return Failure::of(FailureKind::EndsEarly);
}

Failure partMissing()
{
    return Failure::withDetail(FailureKind::Damaged, QStringLiteral("part of it is missing"));
}

Failure noImage()
{
    return Failure::of(FailureKind::NoImage);
}

} // namespace formats
