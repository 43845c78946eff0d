/*
 * Words errno values for the user. Those with a plain meaning get the program's own phrase; the
 * rest fall through to strerror, tidied by asReason.
 */
#include "SystemReason.h"

#include <cerrno>
#include <cstring>

namespace messages {

QString systemReason(int error, Access access)
{
    const bool reading = access == Access::Reading;
    switch (error) {
    // Writing creates a missing file, so for an output this error means that the folder is
    // missing.
    case ENOENT: return reading ? QStringLiteral("no such file") : QStringLiteral("its folder does not exist");
    case EACCES:
    case EPERM: return QStringLiteral("permission denied");
    case EROFS: return QStringLiteral("the file system is read-only");
    case ENOTDIR: return QStringLiteral("a part of its path is not a folder");
    case ELOOP: return QStringLiteral("too many symbolic links");
    case ENAMETOOLONG: return QStringLiteral("the name is too long");
    case ENOSPC: return QStringLiteral("no space left on the device");
    // Opening a FIFO for writing without waiting fails this way when it has no reader; for an
    // input the general words below serve.
    case ENXIO:
        if (!reading)
            return QStringLiteral("no process is reading from the FIFO");
        break;
    default: break;
    }
    const QString system = systemReason(error);
    return reading ? QStringLiteral("it cannot be read (%1)").arg(system) : system;
}

QString systemReason(int error)
{
    return asReason(QString::fromLocal8Bit(std::strerror(error)));
}

QString asReason(const QString &text)
{
    QString reason = text.trimmed();
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    // "Permission denied" becomes "permission denied"; "PNG file" and "I/O"
    // stay as they are.
    if (reason.size() >= 2 && reason[0].isUpper() && !reason[1].isUpper() && reason[1] != QLatin1Char('/'))
        reason[0] = reason[0].toLower();
    return reason;
}

} // namespace messages
