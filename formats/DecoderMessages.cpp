#include "DecoderMessages.h"

#include <QRegularExpression>

namespace formats {

namespace {

DecoderMessages *current = nullptr;

bool aboutAncillaryPngChunk(const QString &message)
{
    // A chunk whose name starts with a small letter is ancillary; libpng
    // names some of its notes on them by what it ignores instead (a tIME
    // chunk's invalid time, say).
    static const QRegularExpression note(QStringLiteral("^libpng warning: ([a-z][A-Za-z]{3}: |Ignoring )"));
    return note.match(message).hasMatch();
}

// Qt's notes on an embedded colour profile it cannot use: the profile is
// ignored (see ColourProfile.h) and the pixels are decoded as they are.
bool fromColourProfileParser(const QMessageLogContext &context)
{
    return context.category && qstrcmp(context.category, "qt.gui.icc") == 0;
}

} // namespace

DecoderMessages::DecoderMessages() : m_outer(current)
{
    current = this;
    m_previous = qInstallMessageHandler(&DecoderMessages::keep);
}

DecoderMessages::~DecoderMessages()
{
    qInstallMessageHandler(m_previous);
    current = m_outer;
}

void DecoderMessages::keep(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (current && !fromColourProfileParser(context))
        current->m_messages << message;
}

QString DecoderMessages::firstHarmful() const
{
    for (const QString &message : m_messages)
        if (!aboutAncillaryPngChunk(message))
            return message;
    return {};
}

} // namespace formats
