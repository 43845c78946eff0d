#pragma once

#include <QString>
#include <QStringList>
#include <QtMessageHandler>

namespace formats {

// While it lives, keeps every message Qt and its image decoders print
// (qWarning and the like, libpng's and libjpeg's warnings among them)
// instead of letting them reach the terminal; the one it replaced comes
// back when it goes. Qt's notes on a colour profile it cannot use are
// dropped: the profile is ignored, the picture is not damaged by it. One
// at a time, on the thread that decodes.
class DecoderMessages
{
public:
    DecoderMessages();
    ~DecoderMessages();
    DecoderMessages(const DecoderMessages &) = delete;
    DecoderMessages &operator=(const DecoderMessages &) = delete;

    const QStringList &all() const { return m_messages; }

    // The first message that reports damage: every one but libpng's notes
    // on a PNG's ancillary chunks ("iCCP: known incorrect sRGB profile"),
    // which never touch pixels. Empty if there is none.
    QString firstHarmful() const;

private:
    static void keep(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
    DecoderMessages *m_outer = nullptr;
};

} // namespace formats
