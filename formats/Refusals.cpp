#include "Refusals.h"

#include "DecodedPicture.h"
#include "SizeLimitReason.h"
#include "messages/SystemReason.h"

#include <QRegularExpression>

namespace formats {

QString damagedReason(const QString &detail)
{
    // A library's own words ("libpng warning: ...", "Unable to read image
    // data") in the style of the program's reasons.
    static const QRegularExpression library(QStringLiteral("^lib[a-z]+ (warning|error): "));
    return QStringLiteral("the picture is damaged (%1)").arg(messages::asReason(QString(detail).remove(library)));
}

QString tooLargeReason(long long width, long long height)
{
    return sizeLimitReason(width, height, {LargestPictureSide, LargestPictureArea});
}

QString endsEarlyReason()
{
    return QStringLiteral("the file ends before the picture does");
}

QString partMissingReason()
{
    return damagedReason(QStringLiteral("part of it is missing"));
}

QString noImageReason()
{
    return QStringLiteral("the picture holds no image");
}

} // namespace formats
