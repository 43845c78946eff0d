#pragma once

#include <QString>
#include <QStringList>

#include <cstdarg>

namespace formats {

// While it lives, keeps every warning and error libtiff reports (Qt's TIFF
// reader and this program's own use of libtiff share the one library in
// the process) instead of letting libtiff print them; the handlers it
// replaced come back when it goes. One at a time, on the thread that
// decodes.
class LibtiffMessages
{
public:
    LibtiffMessages();
    ~LibtiffMessages();
    LibtiffMessages(const LibtiffMessages &) = delete;
    LibtiffMessages &operator=(const LibtiffMessages &) = delete;

    // How a message bears on the picture.
    enum class Bearing {
        // A note that changes no pixel: an unknown tag, old-style LZW codes,
        // an unsorted directory and the like.
        Harmless,
        // Wrong or missing strip or tile offsets or byte counts, too few of
        // them, or a read past the file's end; every error libtiff reports
        // but the ones below.
        Damage,
        // A valid layout libtiff was built without or cannot handle.
        Unsupported,
    };
    static Bearing bearingOf(const QString &message, bool error);

    // The first message of `bearing`, without libtiff's module name; empty
    // if there is none.
    QString first(Bearing bearing) const;

private:
    struct Message
    {
        QString text;
        Bearing bearing;
    };
    void keep(const char *format, va_list arguments, bool error);
    static void keepWarning(const char *module, const char *format, va_list arguments);
    static void keepError(const char *module, const char *format, va_list arguments);

    QList<Message> m_messages;
    void *m_previousWarning = nullptr;
    void *m_previousError = nullptr;
    LibtiffMessages *m_outer = nullptr;
};

} // namespace formats
