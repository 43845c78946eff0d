#include "CommandLine.h"

#include "Messages.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

namespace app {

namespace {

// The text the parser reads for one argument. An argument that is not valid
// UTF-8 keeps its bytes: each byte from 0x80 up becomes the lone surrogate
// U+DC00 + byte, which decoded text never holds, so that bytesOf() gives
// back exactly what was passed.
QString textOf(const QByteArray &argument)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(argument);
    if (!decoder.hasError())
        return text;
    QString escaped;
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        escaped += byte < 0x80 ? QChar(byte) : QChar(char16_t(0xDC00 + byte));
    }
    return escaped;
}

bool isLoneSurrogate(const QString &text, qsizetype i)
{
    return text[i].isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate());
}

QByteArray bytesOf(const QString &text)
{
    bool escaped = false;
    for (qsizetype i = 0; i < text.size() && !escaped; ++i)
        escaped = isLoneSurrogate(text, i);
    if (!escaped)
        return QFile::encodeName(text);
    QByteArray bytes;
    for (const QChar c : text)
        bytes += char(c.unicode() < 0x80 ? c.unicode() : c.unicode() - 0xDC00);
    return bytes;
}

// Refused with `message`, the whole line.
Invocation refuseWith(const QString &message)
{
    Invocation invocation;
    invocation.action = Invocation::Action::Refuse;
    invocation.text = message;
    return invocation;
}

Invocation refuse(const QString &why)
{
    return refuseWith(programMessage(why));
}

Invocation print(const QString &text)
{
    Invocation invocation;
    invocation.action = Invocation::Action::PrintText;
    invocation.text = text;
    return invocation;
}

// Reads --angle's value into `degrees`; an empty string, or why not.
QString readAngle(const QString &text, std::int64_t &degrees)
{
    bool whole = false;
    degrees = text.toLongLong(&whole);
    if (whole && degrees >= -LargestAngle && degrees <= LargestAngle)
        return {};
    static const QRegularExpression digits(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (whole || digits.match(text).hasMatch())
        return QStringLiteral("--angle takes at most %1 degrees either way, not '%2'").arg(LargestAngle).arg(text);
    return QStringLiteral("--angle takes a whole number of degrees, not '%1'").arg(text);
}

} // namespace

Invocation readCommandLine(const QByteArrayList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Turns a picture by an angle you set, pixel by pixel.\n"
                       "Without --output it opens the window; with it, it renders without one."));
    // Our own help option: Qt's would list --help-all as showing Qt's
    // options, which this program does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("help-all")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption angle(
        QStringLiteral("angle"),
        QStringLiteral("Renders at this angle, in whole degrees from -2^53 to 2^53 (default 0)."),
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

    QStringList texts;
    for (const QByteArray &argument : arguments)
        texts << textOf(argument);
    if (!parser.parse(texts))
        return refuse(parser.errorText());
    if (parser.isSet(help))
        // Without an application object the parser cannot know its own name.
        return print(parser.helpText()
                         .replace(QStringLiteral("<executable_name>"), QCoreApplication::applicationName())
                         .trimmed());
    if (parser.isSet(version))
        return print(QCoreApplication::applicationName() + QLatin1Char(' ') +
                     QCoreApplication::applicationVersion());

    for (const QCommandLineOption *option : {&angle, &output})
        if (parser.values(*option).size() > 1)
            return refuse(QStringLiteral("give --%1 only once").arg(option->names().constFirst()));

    const QStringList pictures = parser.positionalArguments();
    if (pictures.size() > 1)
        return refuse(QStringLiteral("give one picture at a time"));
    std::optional<std::filesystem::path> picture;
    if (!pictures.isEmpty()) {
        if (pictures.constFirst().isEmpty())
            return refuseWith(cannotOpenPictureMessage({}, QStringLiteral("the name is empty")));
        picture = std::filesystem::path(bytesOf(pictures.constFirst()).toStdString());
    }

    if (!parser.isSet(output) && !parser.isSet(angle)) {
        Invocation invocation;
        invocation.picture = picture;
        return invocation;
    }
    if (!parser.isSet(output))
        return refuse(QStringLiteral("--angle needs --output FILE to write the render to"));
    if (parser.value(output).isEmpty())
        return refuse(QStringLiteral("--output needs the name of the file to write"));
    // The output is written through Qt, which takes names as UTF-8 text.
    const QByteArray outputName = bytesOf(parser.value(output));
    const QString outputText = QFile::decodeName(outputName);
    if (QFile::encodeName(outputText) != outputName)
        return refuse(QStringLiteral("cannot write '%1': its name is not valid UTF-8").arg(outputText));
    Invocation invocation;
    invocation.action = Invocation::Action::Render;
    invocation.batch.output = outputText;
    invocation.batch.picture = picture;
    if (parser.isSet(angle)) {
        const QString failure = readAngle(parser.value(angle), invocation.batch.angle);
        if (!failure.isEmpty())
            return refuse(failure);
    }
    return invocation;
}

} // namespace app
