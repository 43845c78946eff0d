/*
 * Copies a text one UTF-16 unit at a time, replacing those that would act on a terminal.
 * Backslashes are doubled so that a real one cannot be taken for the start of an escape.
 */
#include "EscapedText.h"

namespace messages {

QString withControlsEscaped(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        switch (unit) {
        case u'\\': escaped += QStringLiteral("\\\\"); break;
        case u'\n': escaped += QStringLiteral("\\n"); break;
        case u'\r': escaped += QStringLiteral("\\r"); break;
        case u'\t': escaped += QStringLiteral("\\t"); break;
        default:
            // Two digits, padded with a zero: 0x07 becomes "\x07".
            if (unit < 0x20 || (unit >= 0x7F && unit < 0xA0))
                escaped += QStringLiteral("\\x%1").arg(unit, 2, 16, QLatin1Char('0'));
            else
                escaped += c;
        }
    }
    return escaped;
}

} // namespace messages
