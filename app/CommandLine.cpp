#include "CommandLine.h"

#include "NameList.h"
#include "ProgramOptions.h"
#include "UnknownOption.h"
#include "drawing/AngleArithmetic.h"
#include "messages/Messages.h"
#include "messages/UsageMistake.h"
#include "batch/PictureShard.h"
#include "pictures/StandardInput.h"

#include <QColor>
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
    // Stateless makes a sequence cut off at the end of the argument count as an error instead of
    // being kept for a next call, so hasError() sees it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(argument);
    if (!decoder.hasError())
        return text;
    // One bad byte escapes the whole argument, its valid sequences too: the bytes C3 A9 FF become
    // U+DCC3 U+DCA9 U+DCFF. bytesOf() relies on this all-or-nothing rule.
    QString escaped;
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        escaped += byte < 0x80 ? QChar(byte) : QChar(char16_t(0xDC00 + byte));
    }
    return escaped;
}

// Tells an escaped byte from half of a real character: a low surrogate is lone when it starts the
// text or does not follow a high one. In U+DCC3 U+DCA9 both are lone, while the low half of an
// emoji's pair is not.
bool isLoneSurrogate(const QString &text, qsizetype i)
{
    return text[i].isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate());
}

// Undoes textOf() for an argument or a part of one, such as the value after '='. A single lone
// surrogate shows that the text was escaped, so that each character from 0x80 up stands for one
// byte: U+DCE9 gives 0xE9. Without one, the text is encoded as an ordinary file name.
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
    if (option == QLatin1String("crop"))
        return QStringLiteral("--crop needs what to keep: view, picture or inside");
    if (option == QLatin1String("background"))
        return QStringLiteral("--background needs a colour, such as white or #336699");
    if (option == QLatin1String("files-from"))
        return QStringLiteral("--files-from needs the file that names the pictures, or - for standard input");
    if (option == QLatin1String("shard"))
        return QStringLiteral("--shard needs the share to render, K/N");
    if (option == QLatin1String("summary"))
        return QStringLiteral("--summary needs the name of the file to write");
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

// Only fills in the invocation; writing the text out is left to the caller.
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
    // Written even when the value is then refused, so the caller may use it only after an empty
    // return.
    degrees = text.toLongLong(&whole);
    if (whole && degrees >= -drawing::LargestAngle && degrees <= drawing::LargestAngle)
        return {};
    // toLongLong() fails both on text that is no number and on a number too large for 64 bits. The
    // pattern tells them apart: '99999999999999999999' is refused as too large, '1.5' as not
    // whole.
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
    // Invalid bytes decode to replacement characters, which encode to other bytes, so a name that
    // survives the round trip was valid UTF-8.
    if (QFile::encodeName(text) != name)
        return std::nullopt;
    return text;
}

Invocation refuseNotUtf8(const QString &argument)
{
    return refuseWith(messages::withHelpPointer(
        messages::cannotWriteMessage(QFile::decodeName(bytesOf(argument)), QStringLiteral("its name is not valid UTF-8"))));
}

// What every mode but --help and --version reads alike: the pictures, the
// angle, and how a batch render shapes its output (which the window
// refuses).
struct PicturesAndAngle
{
    std::vector<std::filesystem::path> pictures;
    // None without --angle.
    std::optional<std::int64_t> angle;
    // None without --crop.
    std::optional<drawing::ViewCrop> crop;
    // None without --background; raster::Transparent for "transparent".
    std::optional<raster::Colour> background;
};

// Reads them into `read`; a refusal when an option is given twice, a
// picture's name is empty or the angle is none the program takes.
std::optional<Invocation> readPicturesAndAngle(const ProgramOptions &options, PicturesAndAngle &read)
{
    for (const QCommandLineOption *option :
         {&options.angle, &options.output, &options.outputFolder, &options.crop, &options.background, &options.format,
          &options.filesFrom,
          &options.shard, &options.summary})
        if (options.parser.values(*option).size() > 1)
            return refuse(QStringLiteral("give --%1 only once").arg(option->names().constFirst()));
    for (const QString &picture : options.parser.positionalArguments()) {
        if (picture.isEmpty())
            return refuseWith(messages::withHelpPointer(messages::cannotOpenPictureMessage({}, QStringLiteral("the name is empty"))));
        read.pictures.emplace_back(bytesOf(picture).toStdString());
    }
    if (options.parser.isSet(options.angle)) {
        std::int64_t degrees = 0;
        const QString failure = readAngle(options.parser.value(options.angle), degrees);
        if (!failure.isEmpty())
            return refuse(failure);
        read.angle = degrees;
    }
    if (options.parser.isSet(options.crop)) {
        const QString name = options.parser.value(options.crop);
        read.crop = drawing::viewCropNamed(name);
        if (name.isEmpty())
            return refuse(valueNeeded(QStringLiteral("crop")));
        if (!read.crop)
            return refuse(QStringLiteral("--crop keeps view, picture or inside, not '%1'").arg(name));
    }
    if (options.parser.isSet(options.background)) {
        const QString name = options.parser.value(options.background);
        if (name.isEmpty())
            return refuse(valueNeeded(QStringLiteral("background")));
        // Colour names are case-blind (QColor's), and so is this one.
        if (name.compare(QLatin1String("transparent"), Qt::CaseInsensitive) == 0) {
            // Whether the format can hold it is known once the output is.
            read.background = raster::Transparent;
            return std::nullopt;
        }
        const QColor colour = QColor::fromString(name);
        if (!colour.isValid())
            return refuse(QStringLiteral("--background takes a colour, such as white or #336699, not '%1'").arg(name));
        // Only all or nothing: "transparent".
        if (colour.alpha() != 255)
            return refuse(QStringLiteral("--background takes an opaque colour, not '%1'").arg(name));
        read.background = raster::rgb(std::uint8_t(colour.red()), std::uint8_t(colour.green()), std::uint8_t(colour.blue()));
    }
    return std::nullopt;
}

// --help or --version.
Invocation readInformational(const ProgramOptions &options)
{
    if (options.parser.isSet(options.help))
        // Without an application object the parser cannot know its own name.
        return print(options.parser.helpText()
                         .replace(QStringLiteral("<executable_name>"), QCoreApplication::applicationName())
                         .trimmed());
    return print(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion());
}

// Reads the value of `option`, the name of a file or folder to write, into
// `name` as the text Qt writes files by; a refusal when it is empty or not
// valid UTF-8.
std::optional<Invocation> readOutputName(const ProgramOptions &options, const QCommandLineOption &option, QString &name)
{
    const QString value = options.parser.value(option);
    if (value.isEmpty())
        return refuse(valueNeeded(option.names().constFirst()));
    const std::optional<QString> text = utf8Name(value);
    if (!text)
        return refuseNotUtf8(value);
    name = *text;
    return std::nullopt;
}

// The window and the one-picture batch take at most one picture and none
// of the options of a render into a folder: a refusal if they are given.
std::optional<Invocation> refuseBeyondOnePicture(const ProgramOptions &options, const PicturesAndAngle &read)
{
    for (const QCommandLineOption *option :
         {&options.format, &options.force, &options.filesFrom, &options.null, &options.shard, &options.summary})
        if (options.parser.isSet(*option))
            return refuse(QStringLiteral("--%1 goes with --output-dir").arg(option->names().constFirst()));
    if (read.pictures.size() > 1)
        return refuse(QStringLiteral("give one picture at a time, or several with --output-dir FOLDER"));
    return std::nullopt;
}

// The one picture named, or none for the built-in one.
std::optional<std::filesystem::path> onlyPicture(const PicturesAndAngle &read)
{
    if (read.pictures.empty())
        return std::nullopt;
    return read.pictures.front();
}

// The window, with the picture named or the built-in one.
Invocation readWindow(const ProgramOptions &options, const PicturesAndAngle &read)
{
    if (const std::optional<Invocation> refusal = refuseBeyondOnePicture(options, read))
        return *refusal;
    if (read.crop)
        return refuse(QStringLiteral("--crop goes with --output or --output-dir"));
    if (read.background)
        return refuse(QStringLiteral("--background goes with --output or --output-dir"));
    Invocation invocation;
    invocation.picture = onlyPicture(read);
    invocation.windowAngle = read.angle;
    return invocation;
}

// The one-picture batch, --output FILE.
Invocation readOnePictureRender(const ProgramOptions &options, const PicturesAndAngle &read)
{
    if (const std::optional<Invocation> refusal = refuseBeyondOnePicture(options, read))
        return *refusal;
    Invocation invocation;
    if (const std::optional<Invocation> refusal = readOutputName(options, options.output, invocation.batch.output))
        return *refusal;
    invocation.action = Invocation::Action::Render;
    invocation.batch.picture = onlyPicture(read);
    invocation.batch.angle = read.angle.value_or(0);
    invocation.batch.crop = read.crop.value_or(drawing::ViewCrop::View);
    invocation.batch.background = read.background.value_or(raster::Black);
    return invocation;
}

// The many-picture batch, --output-dir FOLDER.
Invocation readFolderRender(const ProgramOptions &options, PicturesAndAngle read)
{
    if (options.parser.isSet(options.output))
        return refuse(QStringLiteral("give --output or --output-dir, not both"));
    Invocation invocation;
    if (const std::optional<Invocation> refusal = readOutputName(options, options.outputFolder, invocation.folder.folder))
        return *refusal;
    if (options.parser.isSet(options.null) && !options.parser.isSet(options.filesFrom))
        return refuse(QStringLiteral("--null goes with --files-from"));
    if (options.parser.isSet(options.summary)) {
        const QString name = options.parser.value(options.summary);
        if (name.isEmpty())
            return refuse(valueNeeded(QStringLiteral("summary")));
        const std::optional<QString> summary = utf8Name(name);
        if (!summary)
            return refuseNotUtf8(name);
        invocation.folder.summary = *summary;
    }
    if (options.parser.isSet(options.shard)) {
        const QString share = options.parser.value(options.shard);
        if (share.isEmpty())
            return refuse(valueNeeded(QStringLiteral("shard")));
        invocation.folder.shard = batch::pictureShardNamed(share.toStdString());
        if (!invocation.folder.shard)
            return refuse(
                QStringLiteral("--shard takes K/N, a share K from 1 to N of at most 1000000, not '%1'").arg(share));
    }
    const bool formatGiven = options.parser.isSet(options.format);
    const QString format = options.parser.value(options.format);
    if (formatGiven && format.isEmpty())
        return refuse(valueNeeded(QStringLiteral("format")));
    // The list last, once every option is known to be right: it may be
    // standard input, read to its end.
    if (options.parser.isSet(options.filesFrom)) {
        const QString list = options.parser.value(options.filesFrom);
        if (list.isEmpty())
            return refuse(valueNeeded(QStringLiteral("files-from")));
        QString failure;
        const NameEnd end = options.parser.isSet(options.null) ? NameEnd::Nul : NameEnd::NewLine;
        const auto named = readNameList(bytesOf(list), end, failure);
        if (!named)
            return refuseWith(failure);
        read.pictures.insert(read.pictures.end(), named->begin(), named->end());
    }
    if (read.pictures.empty())
        return refuse(QStringLiteral("--output-dir needs the pictures to render"));
    for (const std::filesystem::path &picture : read.pictures)
        if (pictures::isStandardInput(picture))
            return refuse(QStringLiteral("--output-dir takes named pictures; standard input (-) has no name "
                                         "to write under, so render it with --output FILE"));
    invocation.action = Invocation::Action::RenderFolder;
    invocation.folder.angle = read.angle.value_or(0);
    invocation.folder.crop = read.crop.value_or(drawing::ViewCrop::View);
    invocation.folder.background = read.background.value_or(raster::Black);
    invocation.folder.format = formatGiven ? format.toLower() : QStringLiteral("png");
    invocation.folder.replace = options.parser.isSet(options.force) ? batch::FolderRender::Replace::Existing
                                                                    : batch::FolderRender::Replace::Nothing;
    invocation.folder.pictures = std::move(read.pictures);
    return invocation;
}

} // namespace

Invocation readCommandLine(const QByteArrayList &arguments)
{
    ProgramOptions options;
    QStringList texts;
    for (const QByteArray &argument : arguments)
        texts << textOf(argument);
    if (!options.parser.parse(texts))
        return refuseParsed(options.parser, texts, options.all());
    if (options.parser.isSet(options.help) || options.parser.isSet(options.version))
        return readInformational(options);
    PicturesAndAngle read;
    if (const std::optional<Invocation> refusal = readPicturesAndAngle(options, read))
        return *refusal;
    if (options.parser.isSet(options.outputFolder))
        return readFolderRender(options, std::move(read));
    if (options.parser.isSet(options.output))
        return readOnePictureRender(options, read);
    return readWindow(options, read);
}

} // namespace app
