/*
 * Routes libtiff's process-wide handlers into the object most recently made, and sorts each
 * message as it arrives. The handlers are plain functions with no object passed to them, so
 * `current` tells them where to keep the text. Objects nest: each remembers the one before it and
 * the handlers it replaced, so they must be destroyed in the reverse order of their making.
 */
#include "LibtiffMessages.h"

#include <QRegularExpression>

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>

namespace formats {

namespace {

LibtiffMessages *current = nullptr;

} // namespace

LibtiffMessages::LibtiffMessages() : m_outer(current)
{
    current = this;
    m_previousWarning = reinterpret_cast<void *>(TIFFSetWarningHandler(&LibtiffMessages::keepWarning));
    m_previousError = reinterpret_cast<void *>(TIFFSetErrorHandler(&LibtiffMessages::keepError));
}

LibtiffMessages::~LibtiffMessages()
{
    TIFFSetWarningHandler(reinterpret_cast<TIFFErrorHandler>(m_previousWarning));
    TIFFSetErrorHandler(reinterpret_cast<TIFFErrorHandler>(m_previousError));
    current = m_outer;
}

LibtiffMessages::Bearing LibtiffMessages::bearingOf(const QString &message, bool error)
{
    // Where the strips or tiles lie and how long they are, and reads that
    // find fewer bytes than those say.
    static const QRegularExpression damage(
        QStringLiteral("StripOffsets|StripByteCounts|TileOffsets|TileByteCounts|read error|past end|end of file|"
                       "beyond|premature|truncated|cannot read|seek error|not enough"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression unsupported(
        QStringLiteral("^sorry|not (yet )?supported|not configured|cannot handle|unsupported"),
        QRegularExpression::CaseInsensitiveOption);
    // Damage is tested first, so a text that matches both patterns counts as damage. With neither
    // matched, the severity decides: an unknown tag reported as a warning is harmless, the same
    // text as an error is damage.
    if (damage.match(message).hasMatch())
        return Bearing::Damage;
    if (unsupported.match(message).hasMatch())
        return Bearing::Unsupported;
    return error ? Bearing::Damage : Bearing::Harmless;
}

QString LibtiffMessages::first(Bearing bearing) const
{
    for (const Message &message : m_messages)
        if (message.bearing == bearing)
            return message.text;
    return {};
}

void LibtiffMessages::keep(const char *format, va_list arguments, bool error)
{
    char text[512];
    // A longer message is cut to 511 characters and the terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    const QString message = QString::fromLocal8Bit(text).trimmed();
    m_messages.push_back({message, bearingOf(message, error)});
}

void LibtiffMessages::keepWarning(const char *, const char *format, va_list arguments)
{
    if (current)
        current->keep(format, arguments, false);
}

void LibtiffMessages::keepError(const char *, const char *format, va_list arguments)
{
    if (current)
        current->keep(format, arguments, true);
}

} // namespace formats
