#include "BuiltInPicture.h"
#include "PictureFile.h"
#include "PictureSession.h"
#include "platform/FormsApplication.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("kelvane-bitmap"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVANE_VERSION));

    // The command line is read before the application object exists, so
    // that --help, --version and mistakes need no display.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Turns a picture by an angle you set, pixel by pixel."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("picture"),
                                 QStringLiteral("The picture to turn, in any format Qt reads; "
                                                "without it, the built-in photograph."),
                                 QStringLiteral("[PICTURE]"));
    if (!parser.parse(argumentsOf(argc, argv))) {
        printLine(stderr, QStringLiteral("kelvane-bitmap: ") + parser.errorText());
        return 2;
    }
    if (parser.isSet(help)) {
        // Without an application object the parser cannot know its own name.
        printLine(stdout, parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                    QCoreApplication::applicationName()).trimmed());
        return 0;
    }
    if (parser.isSet(version)) {
        printLine(stdout, QStringLiteral("kelvane-bitmap ") + QCoreApplication::applicationVersion());
        return 0;
    }
    const QStringList pictures = parser.positionalArguments();
    if (pictures.size() > 1) {
        printLine(stderr, QStringLiteral("kelvane-bitmap: give one picture at a time"));
        return 2;
    }

    platform::FormsApplication application(argc, argv);
    app::limitPictureAllocation();
    std::unique_ptr<app::PictureSession> session;
    if (pictures.isEmpty()) {
        session = std::make_unique<app::PictureSession>(app::builtInPicture(), app::SourceBox::AsDefined);
    } else {
        app::LoadedPicture loaded = app::loadPictureFile(pictures.front());
        if (!loaded.picture) {
            printLine(stderr, app::cannotOpenMessage(pictures.front(), loaded.reason));
            return 2;
        }
        session = std::make_unique<app::PictureSession>(std::move(*loaded.picture), app::SourceBox::FitsPicture);
    }
    session->show();
    return application.exec();
}
