#include "BatchRender.h"
#include "CommandLine.h"
#include "Messages.h"
#include "PictureFile.h"
#include "PictureSession.h"
#include "StartingPicture.h"
#include "platform/FormsApplication.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

namespace {

int openWindow(const std::optional<std::filesystem::path> &picture)
{
    app::StartingPicture start = app::openStartingPicture(picture);
    if (!start.picture) {
        app::printLine(stderr, start.message);
        return 2;
    }
    app::PictureSession session(std::move(*start.picture), start.box, picture ? app::pictureName(*picture) : QString());
    session.show();
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("kelvane-bitmap"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVANE_VERSION));
    // Window titles end with it: "cat.png — Kelvane Bitmap".
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kelvane Bitmap"));

    // Read before the application object exists, so that --help, --version
    // and mistakes need no display.
    const app::Invocation invocation = app::readCommandLine(QByteArrayList(argv, argv + argc));
    switch (invocation.action) {
    case app::Invocation::Action::PrintText:
        app::printLine(stdout, invocation.text);
        return 0;
    case app::Invocation::Action::Refuse:
        app::printLine(stderr, invocation.text);
        return 2;
    case app::Invocation::Action::Render:
        // A render opens no window: it needs no display unless one is named.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        break;
    case app::Invocation::Action::OpenWindow:
        break;
    }

    platform::FormsApplication application(argc, argv);
    app::limitPictureAllocation();
    if (invocation.action == app::Invocation::Action::Render)
        return app::runBatchRender(invocation.batch);
    return openWindow(invocation.picture);
}
