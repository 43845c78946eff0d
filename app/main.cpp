#include "CommandLine.h"
#include "FirstFrameReport.h"
#include "QuietQt.h"
#include "batch/OnePictureRender.h"
#include "batch/FolderRender.h"
#include "batch/RenderLanes.h"
#include "decoder/DecoderChild.h"
#include "formats/PictureDecoder.h"
#include "messages/Messages.h"
#include "messages/ProgramName.h"
#include "pictures/PathNames.h"
#include "pictures/StandardInput.h"
#include "pictures/StandardStreams.h"
#include "platform/CommandButton.h"
#include "platform/FailureBox.h"
#include "platform/FormsApplication.h"
#include "platform/PictureBox.h"
#include "window/MainWindow.h"
#include "window/FailureText.h"
#include "window/PictureSession.h"
#include "window/ProgramIcon.h"
#include "window/StartingPicture.h"
#include "window/WindowLanguage.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

namespace {

int openWindow(const std::optional<std::filesystem::path> &picture, std::optional<std::int64_t> angle)
{
    app::markStartupStep("opening picture");
    window::StartingPicture start = window::openStartingPicture(picture);
    app::markStartupStep("picture in hand");
    if (!start.picture)
        messages::printLine(stderr, start.message);
    window::installWindowTranslations();
    QString name;
    if (picture)
        name = pictures::isStandardInput(*picture) ? QCoreApplication::translate("main", "standard input")
                                              : pictures::pictureName(*picture);
    if (!start.picture) {
        // Started from a file manager, nobody reads the terminal: a dialog
        // says why, and once it is closed the program ends as it would
        // without one. Qt's offscreen platform shows nobody anything.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            const window::FailureText failure = window::cannotOpenText(name, start.failure);
            platform::showFailureBox(nullptr, failure.text, failure.informativeText);
        }
        return 2;
    }
    window::PictureSession session(std::move(*start.picture), start.box, name);
    app::markStartupStep("window built");
    if (angle) {
        session.window().load();
        session.window().turnTo(*angle);
    }
    const window::MainWindowControls &controls = session.window().controls();
    app::watchFirstFrame(*controls.view.widget(), *controls.renderButton.widget());
    session.show();
    app::markStartupStep("shown");
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    // Before anything is opened: no file may take a closed stream's number.
    pictures::openClosedStandardStreams();
    // The decoder process (see DecoderProcess.h) is this program again.
    if (const auto status = decoder::runDecoderIfAsked(argc, argv))
        return *status;
    app::markStartupStep("main");
    QCoreApplication::setApplicationName(QStringLiteral("kelvane-bitmap"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVANE_VERSION));
    // Window titles end with it, after the name of the picture shown.
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(messages::ProgramName));
    // On X11 the window's WM_CLASS is the application's name, which the
    // desktop entry's StartupWMClass names.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(messages::DesktopId));

    // Read before the application object exists, so that --help, --version
    // and mistakes need no display.
    // A lane of a render into a folder (RenderLanes.h) is this program
    // again, recognised before the command line is read, as a render.
    const std::optional<batch::LaneBrief> lane = batch::laneBriefIfAsked(argc, argv);
    app::Invocation invocation;
    invocation.action = app::Invocation::Action::RenderFolder;
    if (!lane)
        invocation = app::readCommandLine(QByteArrayList(argv, argv + argc));
    switch (invocation.action) {
    case app::Invocation::Action::PrintText:
        messages::printLine(stdout, invocation.text);
        return 0;
    case app::Invocation::Action::Refuse:
        messages::printLine(stderr, invocation.text);
        return 2;
    case app::Invocation::Action::Render:
    case app::Invocation::Action::RenderFolder:
        // A render opens no window: it needs no display unless one is named.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        break;
    case app::Invocation::Action::OpenWindow:
        if (const QString problem = app::missingDisplay(); !problem.isEmpty()) {
            messages::printLine(stderr, messages::programMessage(QStringLiteral("cannot open the window: ") + problem));
            return 2;
        }
        break;
    }

    // From here on the program's own line is the only one on stderr.
    app::provideRuntimeFolder();
    app::keepQtQuiet(invocation.action != app::Invocation::Action::OpenWindow ? QStringLiteral("cannot render")
                                                                           : QStringLiteral("cannot open the window"));
    platform::FormsApplication application(argc, argv);
    app::markStartupStep("application made");
    QGuiApplication::setWindowIcon(window::programIcon());
    formats::limitPictureAllocation();
    if (invocation.action == app::Invocation::Action::Render)
        return batch::renderOnePicture(invocation.batch);
    if (lane)
        return batch::runAsLane(*lane);
    if (invocation.action == app::Invocation::Action::RenderFolder)
        return batch::runFolderRender(invocation.folder);
    return openWindow(invocation.picture, invocation.windowAngle);
}
