#include "BatchRender.h"
#include "BuiltInPicture.h"
#include "CommandLine.h"
#include "DecoderChild.h"
#include "PictureFile.h"
#include "PictureSession.h"
#include "QuietQt.h"
#include "platform/FormsApplication.h"

#include <QCoreApplication>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>

namespace {

void printLine(std::FILE *stream, const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
}

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int openWindow(const QString &picturePath)
{
    std::unique_ptr<app::PictureSession> session;
    if (picturePath.isEmpty()) {
        session = std::make_unique<app::PictureSession>(app::builtInPicture(), app::SourceBox::AsDefined);
    } else {
        app::LoadedPicture loaded = app::loadPictureFile(picturePath);
        if (!loaded.picture) {
            printLine(stderr, app::cannotOpenMessage(picturePath, loaded.reason));
            return 2;
        }
        session = std::make_unique<app::PictureSession>(std::move(*loaded.picture), app::SourceBox::FitsPicture);
    }
    session->show();
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    // The decoder process (see DecoderProcess.h) is this program again.
    if (const auto status = app::runDecoderIfAsked(argc, argv))
        return *status;
    QCoreApplication::setApplicationName(QStringLiteral("kelvane-bitmap"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVANE_VERSION));

    // Read before the application object exists, so that --help, --version
    // and mistakes need no display.
    const app::Invocation invocation = app::readCommandLine(argumentsOf(argc, argv));
    switch (invocation.action) {
    case app::Invocation::Action::PrintText:
        printLine(stdout, invocation.text);
        return 0;
    case app::Invocation::Action::Refuse:
        printLine(stderr, invocation.text);
        return 2;
    case app::Invocation::Action::Render:
        // A render opens no window: it needs no display unless one is named.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        break;
    case app::Invocation::Action::OpenWindow:
        if (const QString problem = app::missingDisplay(); !problem.isEmpty()) {
            printLine(stderr, QStringLiteral("kelvane-bitmap: cannot open the window: ") + problem);
            return 2;
        }
        break;
    }

    // From here on the program's own line is the only one on stderr.
    app::provideRuntimeFolder();
    app::keepQtQuiet(invocation.action == app::Invocation::Action::Render ? QStringLiteral("cannot render")
                                                                           : QStringLiteral("cannot open the window"));
    platform::FormsApplication application(argc, argv);
    app::limitPictureAllocation();
    if (invocation.action == app::Invocation::Action::Render)
        return app::runBatchRender(invocation.batch);
    return openWindow(invocation.picture);
}
