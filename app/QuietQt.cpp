#include "QuietQt.h"

#include "messages/EscapedText.h"
#include "messages/Messages.h"
#include "messages/SystemReason.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

QMutex messagesLock;
QString first;
QString fatalStage;
QByteArray runtimeFolder;

void removeRuntimeFolder();

void keep(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    QMutexLocker locker(&messagesLock);
    if (type != QtFatalMsg) {
        if (first.isEmpty())
            first = message;
        return;
    }
    // A fatal message is the long explanation; the first warning says what
    // failed ("could not connect to display :1").
    const QString reason = first.isEmpty() ? message : first;
    removeRuntimeFolder();
    messages::printLine(stderr, messages::programMessage(QStringLiteral("%1: %2").arg(fatalStage, messages::withControlsEscaped(messages::asReason(reason)))));
    std::fflush(stderr);
    _exit(2);
}

void removeRuntimeFolder()
{
    // Also on a fatal message, which leaves without running atexit().
    if (!runtimeFolder.isEmpty())
        QDir(QString::fromLocal8Bit(runtimeFolder)).removeRecursively();
}

} // namespace

void keepQtQuiet(const QString &stage)
{
    fatalStage = stage;
    qInstallMessageHandler(keep);
}

void provideRuntimeFolder()
{
    const QByteArray named = qgetenv("XDG_RUNTIME_DIR");
    struct stat status = {};
    // Qt's own conditions: a folder of this user's, for this user alone.
    if (!named.isEmpty() && stat(named.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
        status.st_uid == geteuid() && (status.st_mode & 0777) == 0700)
        return;
    QByteArray pattern = QFile::encodeName(QDir::tempPath()) + "/kelvane-bitmap-runtime-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return;
    runtimeFolder = pattern;
    qputenv("XDG_RUNTIME_DIR", runtimeFolder);
    std::atexit(removeRuntimeFolder);
}

QString missingDisplay()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    return QStringLiteral("no display: neither DISPLAY nor WAYLAND_DISPLAY is set "
                          "(use --output FILE to render without a window)");
}

} // namespace app
