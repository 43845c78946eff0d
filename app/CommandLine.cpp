#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace app {

namespace {

// Beyond 2^53 degrees an angle has no exact double, and its sums would not
// stay whole.
constexpr qlonglong LargestAngle = qlonglong(1) << 53;

Invocation refuse(const QString &why)
{
    Invocation invocation;
    invocation.action = Invocation::Action::Refuse;
    invocation.text = QStringLiteral("kelvane-bitmap: ") + why;
    return invocation;
}

Invocation print(const QString &text)
{
    Invocation invocation;
    invocation.action = Invocation::Action::PrintText;
    invocation.text = text;
    return invocation;
}

} // namespace

Invocation readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Turns a picture by an angle you set, pixel by pixel.\n"
                       "Without --output it opens the window; with it, it renders without one."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption angle(QStringLiteral("angle"),
                                   QStringLiteral("Renders at this angle, in whole degrees (default 0)."),
                                   QStringLiteral("degrees"));
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("Renders without a window and writes the view to this "
                                                   "file, in the format its extension names (PNG by default)."),
                                    QStringLiteral("file"));
    parser.addOption(angle);
    parser.addOption(output);
    parser.addPositionalArgument(QStringLiteral("picture"),
                                 QStringLiteral("The picture to turn, in any format Qt reads; "
                                                "without it, the built-in photograph."),
                                 QStringLiteral("[PICTURE]"));

    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (parser.isSet(help))
        // Without an application object the parser cannot know its own name.
        return print(parser.helpText()
                         .replace(QStringLiteral("<executable_name>"), QCoreApplication::applicationName())
                         .trimmed());
    if (parser.isSet(version))
        return print(QCoreApplication::applicationName() + QLatin1Char(' ') +
                     QCoreApplication::applicationVersion());

    const QStringList pictures = parser.positionalArguments();
    if (pictures.size() > 1)
        return refuse(QStringLiteral("give one picture at a time"));
    const QString picture = pictures.value(0);

    if (!parser.isSet(output) && !parser.isSet(angle)) {
        Invocation invocation;
        invocation.picture = picture;
        return invocation;
    }
    if (!parser.isSet(output) || parser.value(output).isEmpty())
        return refuse(QStringLiteral("--angle needs --output FILE to write the render to"));
    Invocation invocation;
    invocation.action = Invocation::Action::Render;
    invocation.batch.output = parser.value(output);
    invocation.batch.picture = picture;
    if (parser.isSet(angle)) {
        bool whole = false;
        const qlonglong degrees = parser.value(angle).toLongLong(&whole);
        if (!whole || degrees < -LargestAngle || degrees > LargestAngle)
            return refuse(QStringLiteral("--angle takes a whole number of degrees, not '%1'").arg(parser.value(angle)));
        invocation.batch.angle = degrees;
    }
    return invocation;
}

} // namespace app
