#include "CommandLine.h"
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
#include "platform/FailureBox.h"
#include "platform/FirstFrameReport.h"
#include "platform/FormsApplication.h"
#include "window/FailureText.h"
#include "window/PictureSession.h"
#include "window/ProgramIcon.h"
#include "window/BuiltInPicture.h"
#include "window/WindowLanguage.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

namespace {

// Why the window did not open with the picture named: the one line on the
// terminal, and a dialog for whoever started the program from a file
// manager, where nobody reads the terminal. Qt's offscreen platform shows
// nobody anything.
int refuseToOpen(const std::filesystem::path &picture, const QString &name, const messages::Failure &failure)
{
    // The terminal's line is English, the dialog in the desktop's language.
    window::removeWindowTranslations();
    messages::printLine(stderr, messages::cannotOpenPictureMessage(pictures::pictureName(picture), failure));
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        window::installWindowTranslations();
        const window::FailureText text = window::cannotOpenText(name, failure);
        platform::showFailureBox(nullptr, text.text, text.informativeText);
    }
    return 2;
}

// The window with the built-in picture, or with the picture named: that
// window shows at once and says it is opening the picture until it is
// there. A picture that cannot be opened ends the program, with status 2,
// once the user has read why.
int openWindow(const std::optional<std::filesystem::path> &picture, std::optional<std::int64_t> angle)
{
    window::installWindowTranslations();
    if (!picture) {
        window::PictureSession session(window::builtInPicture(), window::SourceBox::AsDefined);
        platform::markStartupStep("window built");
        session.showFirstWindow(angle);
        return QCoreApplication::exec();
    }
    std::filesystem::path file = *picture;
    QString name = pictures::pictureName(*picture);
    if (pictures::isStandardInput(*picture)) {
        name = QCoreApplication::translate("main", "standard input");
        const pictures::StandardInputFile input = pictures::standardInputFile();
        if (!input.path)
            return refuseToOpen(*picture, name, input.failure);
        file = *input.path;
    }
    std::optional<messages::Failure> failure;
    std::optional<window::PictureSession> session;
    platform::markStartupStep("opening picture");
    session.emplace(file, name, angle, [&failure](const messages::Failure &why) {
        failure = why;
        QCoreApplication::exit(2);
    });
    session->show();
    const int status = QCoreApplication::exec();
    if (!failure)
        return status;
    // The window goes before the dialog, as it would never have come.
    session.reset();
    return refuseToOpen(*picture, name, *failure);
}

} // namespace

int main(int argc, char **argv)
{
    // Before anything is opened: no file may take a closed stream's number.
    pictures::openClosedStandardStreams();
    // The decoder process (see DecoderProcess.h) is this program again.
    if (const auto status = decoder::runDecoderIfAsked(argc, argv))
        return *status;
    platform::markStartupStep("main");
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
    platform::markStartupStep("application made");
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
