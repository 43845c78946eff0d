#include "CommandLine.h"

#include "UnknownOption.h"
#include "formats/DecodedPicture.h"
#include "drawing/AngleArithmetic.h"
#include "messages/Messages.h"
#include "messages/SystemReason.h"
#include "messages/UsageMistake.h"
#include "pictures/StandardInput.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <vector>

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

// A usage mistake: `why`, and where to read how the program is used.
Invocation refuse(const QString &why)
{
    return refuseWith(messages::usageMistakeMessage(why));
}

// What an option given without its value needs.
QString valueNeeded(const QString &option)
{
    if (option == QLatin1String("angle"))
        return QStringLiteral("--angle needs a whole number of degrees");
    if (option == QLatin1String("output"))
        return QStringLiteral("--output needs the name of the file to write");
    if (option == QLatin1String("output-dir"))
        return QStringLiteral("--output-dir needs the name of the folder to write into");
    if (option == QLatin1String("format"))
        return QStringLiteral("--format needs the name of a format, such as PNG");
    return QStringLiteral("--%1 needs a value").arg(option);
}

// Why the parser refused `arguments`, whose options `options` are.
Invocation refuseParsed(const QCommandLineParser &parser, const QStringList &arguments,
                        const QList<QCommandLineOption> &options)
{
    QStringList longNames;
    for (const QCommandLineOption &option : options)
        for (const QString &name : option.names())
            if (name.size() > 1)
                longNames << name;
    if (!parser.unknownOptionNames().isEmpty())
        return refuseWith(unknownOptionLine(arguments, parser.unknownOptionNames().constFirst(), longNames));
    // The parser's other mistakes: an option that takes a value is the
    // last argument, or one that takes none is given one ("--force=yes").
    const QString last = arguments.size() > 1 ? arguments.constLast() : QString();
    for (const QCommandLineOption &option : options) {
        const QString name = option.names().constFirst();
        if (!option.valueName().isEmpty() && last == QStringLiteral("--") + name)
            return refuse(valueNeeded(name));
        for (const QString &alias : option.names())
            for (const QString &argument : arguments.mid(1))
                if (option.valueName().isEmpty() && argument.startsWith(QStringLiteral("--%1=").arg(alias)))
                    return refuse(QStringLiteral("--%1 takes no value").arg(alias));
    }
    return refuse(messages::asReason(parser.errorText()));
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
    if (whole && degrees >= -drawing::LargestAngle && degrees <= drawing::LargestAngle)
        return {};
    static const QRegularExpression digits(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (whole || digits.match(text).hasMatch())
        return QStringLiteral("--angle takes at most %1 degrees either way, not '%2'").arg(drawing::LargestAngle).arg(text);
    return QStringLiteral("--angle takes a whole number of degrees, not '%1'").arg(text);
}

// A name from the command line as the text Qt writes files by, which is
// UTF-8; none when its bytes are not valid UTF-8.
std::optional<QString> utf8Name(const QString &argument)
{
    const QByteArray name = bytesOf(argument);
    const QString text = QFile::decodeName(name);
    if (QFile::encodeName(text) != name)
        return std::nullopt;
    return text;
}

Invocation refuseNotUtf8(const QString &argument)
{
    return refuseWith(messages::withHelpPointer(
        messages::cannotWriteMessage(QFile::decodeName(bytesOf(argument)), QStringLiteral("its name is not valid UTF-8"))));
}

Invocation readFolderRender(bool outputToo, const QString &folder, const std::optional<QString> &format, bool force,
                            std::vector<std::filesystem::path> pictures, std::int64_t angle)
{
    if (outputToo)
        return refuse(QStringLiteral("give --output or --output-dir, not both"));
    if (folder.isEmpty())
        return refuse(valueNeeded(QStringLiteral("output-dir")));
    const std::optional<QString> folderText = utf8Name(folder);
    if (!folderText)
        return refuseNotUtf8(folder);
    if (pictures.empty())
        return refuse(QStringLiteral("--output-dir needs the pictures to render"));
    for (const std::filesystem::path &picture : pictures)
        if (pictures::isStandardInput(picture))
            return refuse(QStringLiteral("--output-dir takes named pictures; standard input (-) has no name "
                                         "to write under, so render it with --output FILE"));
    if (format && format->isEmpty())
        return refuse(valueNeeded(QStringLiteral("format")));
    Invocation invocation;
    invocation.action = Invocation::Action::RenderFolder;
    invocation.folder.angle = angle;
    invocation.folder.folder = *folderText;
    invocation.folder.format = format ? format->toLower() : QStringLiteral("png");
    invocation.folder.replace = force ? batch::FolderRender::Replace::Existing : batch::FolderRender::Replace::Nothing;
    invocation.folder.pictures = std::move(pictures);
    return invocation;
}

} // namespace

Invocation readCommandLine(const QByteArrayList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Turns a picture by an angle you set, pixel by pixel.\n"
                       "Without --output or --output-dir it opens the window; with either, it renders without one."));
    // Our own help option: Qt's would list --help-all as showing Qt's
    // options, which this program does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("help-all")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption angle(
        QStringLiteral("angle"),
        QStringLiteral("Renders at this angle, in whole degrees from -2^53 to 2^53 (default 0); "
                       "without --output or --output-dir, opens the window turned to it."),
        QStringLiteral("degrees"));
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("Renders without a window and writes the view to this "
                                                   "file, in the format its extension names (PNG by default); "
                                                   "'-' is standard output."),
                                    QStringLiteral("file"));
    const QCommandLineOption outputFolder(
        QStringLiteral("output-dir"),
        QStringLiteral("Renders each picture without a window into this folder, under the picture's own "
                       "name, several at once."),
        QStringLiteral("folder"));
    const QCommandLineOption format(
        QStringLiteral("format"),
        QStringLiteral("With --output-dir: the format to write, which also names the extension (default PNG)."),
        QStringLiteral("format"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("With --output-dir: replaces files that are already there."));
    const QList<QCommandLineOption> options{help, version, angle, output, outputFolder, format, force};
    for (const QCommandLineOption &option : options.mid(2))
        parser.addOption(option);
    parser.addPositionalArgument(QStringLiteral("picture"),
                                 QStringLiteral("The picture to turn, in any format Qt reads, up to %1 pixels "
                                                "on a side and %2 million pixels, upright by its EXIF "
                                                "orientation; without it, the built-in photograph; - reads it "
                                                "from standard input. Several with --output-dir.")
                                     .arg(formats::LargestPictureSide)
                                     .arg(formats::LargestPictureArea / 1'000'000),
                                 QStringLiteral("[PICTURE...]"));

    QStringList texts;
    for (const QByteArray &argument : arguments)
        texts << textOf(argument);
    if (!parser.parse(texts))
        return refuseParsed(parser, texts, options);
    if (parser.isSet(help))
        // Without an application object the parser cannot know its own name.
        return print(parser.helpText()
                         .replace(QStringLiteral("<executable_name>"), QCoreApplication::applicationName())
                         .trimmed());
    if (parser.isSet(version))
        return print(QCoreApplication::applicationName() + QLatin1Char(' ') +
                     QCoreApplication::applicationVersion());

    for (const QCommandLineOption *option : {&angle, &output, &outputFolder, &format})
        if (parser.values(*option).size() > 1)
            return refuse(QStringLiteral("give --%1 only once").arg(option->names().constFirst()));

    std::vector<std::filesystem::path> pictures;
    for (const QString &picture : parser.positionalArguments()) {
        if (picture.isEmpty())
            return refuseWith(messages::withHelpPointer(messages::cannotOpenPictureMessage({}, QStringLiteral("the name is empty"))));
        pictures.emplace_back(bytesOf(picture).toStdString());
    }

    std::int64_t degrees = 0;
    if (parser.isSet(angle)) {
        const QString failure = readAngle(parser.value(angle), degrees);
        if (!failure.isEmpty())
            return refuse(failure);
    }

    if (parser.isSet(outputFolder)) {
        return readFolderRender(parser.isSet(output), parser.value(outputFolder),
                                parser.isSet(format) ? std::optional(parser.value(format)) : std::nullopt,
                                parser.isSet(force), std::move(pictures), degrees);
    }
    for (const QCommandLineOption *option : {&format, &force})
        if (parser.isSet(*option))
            return refuse(QStringLiteral("--%1 goes with --output-dir").arg(option->names().constFirst()));
    if (pictures.size() > 1)
        return refuse(QStringLiteral("give one picture at a time, or several with --output-dir FOLDER"));
    std::optional<std::filesystem::path> picture;
    if (!pictures.empty())
        picture = pictures.front();

    if (!parser.isSet(output)) {
        Invocation invocation;
        invocation.picture = picture;
        if (parser.isSet(angle))
            invocation.windowAngle = degrees;
        return invocation;
    }
    if (parser.value(output).isEmpty())
        return refuse(valueNeeded(QStringLiteral("output")));
    const std::optional<QString> outputText = utf8Name(parser.value(output));
    if (!outputText)
        return refuseNotUtf8(parser.value(output));
    Invocation invocation;
    invocation.action = Invocation::Action::Render;
    invocation.batch.output = *outputText;
    invocation.batch.picture = picture;
    invocation.batch.angle = degrees;
    return invocation;
}

} // namespace app
