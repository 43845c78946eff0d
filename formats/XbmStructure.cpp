/*
 * Checks an XBM as text, without decoding it: finds the two size lines, holds the size against the
 * limits, then counts the hexadecimal bytes after the first brace.
 */
#include "XbmStructure.h"

#include "Refusals.h"

#include <QRegularExpression>

namespace formats {

Refusal xbmProblem(const QByteArray &xbm, DeclaredSizes &sizes)
{
    static const QRegularExpression widthLine(QStringLiteral("#define\\s+\\S*width\\s+(\\d+)"));
    static const QRegularExpression heightLine(QStringLiteral("#define\\s+\\S*height\\s+(\\d+)"));
    static const QRegularExpression hexByte(QStringLiteral("0[xX][0-9a-fA-F]{1,2}\\b"));
    const QString text = QString::fromLatin1(xbm);
    const QRegularExpressionMatch width = widthLine.match(text);
    const QRegularExpressionMatch height = heightLine.match(text);
    // Without both lines there is no size to check, and nothing is refused here.
    if (!width.hasMatch() || !height.hasMatch())
        return {};
    // Nine digits at most are kept, so the conversion cannot overflow.
    const long long columns = width.captured(1).left(9).toLongLong();
    const long long rows = height.captured(1).left(9).toLongLong();
    if (!sizes.fits(columns, rows))
        return tooLarge(columns, rows);
    const qsizetype body = text.indexOf(QLatin1Char('{'));
    if (body < 0)
        return endsEarly();
    // Each row starts on a new byte: 10 x 3 pixels need 2 bytes a row, 6 in all.
    long long needed = (columns + 7) / 8 * rows;
    auto bytes = hexByte.globalMatch(QStringView(text).sliced(body));
    while (needed > 0 && bytes.hasNext()) {
        bytes.next();
        --needed;
    }
    return needed > 0 ? Refusal(endsEarly()) : Refusal();
}

} // namespace formats
