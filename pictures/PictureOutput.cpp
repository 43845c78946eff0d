#include "PictureOutput.h"

#include "PathKind.h"
#include "StandardStreams.h"
#include "WholeFile.h"
#include "WritableFormats.h"
#include "WriteAll.h"
#include "messages/SystemReason.h"
#include "raster/ImageConversion.h"
#include "raster/PngWriter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pictures {

namespace {

// The largest side an icon's picture may have: Qt shrinks larger ones.
constexpr int LargestIconSide = 256;

// An Apple icon holds only squares of these sides; Qt shrinks any other
// picture to the next smaller one.
bool isIcnsSide(int side)
{
    return side >= 16 && side <= 1024 && (side & (side - 1)) == 0;
}

bool isStandardOutput(const QString &path)
{
    return path == QLatin1String("-");
}

enum class Existing { None, File, Stream, Refused };

struct Look
{
    Existing existing = Existing::None;
    QString reason;
};

// A symbolic link is looked through only to find a stream (/dev/stdout is
// one); a link to anything else is refused rather than replaced or
// written through.
Look lookAt(const QByteArray &name)
{
    PathLook look = lookAtPath(name, Links::AreThemselves);
    const bool link = look.kind == PathKind::SymbolicLink;
    if (link)
        look = lookAtPath(name, Links::Follow);
    switch (look.kind) {
    case PathKind::Fifo:
    case PathKind::CharacterDevice: return {Existing::Stream, {}};
    default: break;
    }
    if (link)
        return {Existing::Refused, QStringLiteral("it is a symbolic link (name the file it leads to)")};
    switch (look.kind) {
    case PathKind::Missing:
        return look.error == 0 ? Look{} : Look{Existing::Refused, messages::systemReason(look.error, messages::Access::Writing)};
    case PathKind::RegularFile: return {Existing::File, {}};
    default: return {Existing::Refused, notRegularFileReason(look.kind)};
    }
}

QString standardOutputProblem()
{
    if (wasClosedAtStart(STDOUT_FILENO))
        return QStringLiteral("standard output is closed");
    if (::isatty(STDOUT_FILENO))
        return QStringLiteral("standard output is a terminal, not a file or a pipe");
    return {};
}

// Encodes `raster` in `format` into `device`, a PNG on up to `threads`
// threads.
QString encodePicture(const raster::Raster &raster, const QByteArray &format, QIODevice &device, int threads = 1)
{
    if (format == "png")
        return raster::writePng(raster, device, threads);
    QImageWriter writer(&device, format);
    if (!writer.write(raster::imageFromRaster(raster)))
        return messages::asReason(writer.errorString());
    return {};
}

// Writes into what is already there, without replacing it.
QString writeIntoStream(const QByteArray &encoded, const QByteArray &name, bool standardOutput)
{
    int descriptor = STDOUT_FILENO;
    if (!standardOutput) {
        // Without blocking: a FIFO that no process reads from is refused
        // at once instead of waiting for a reader.
        descriptor = open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0)
            return messages::systemReason(errno, messages::Access::Writing);
        struct stat status = {};
        if (fstat(descriptor, &status) != 0 || !(S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))) {
            close(descriptor);
            return QStringLiteral("it changed while it was written");
        }
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    }
    const bool written = writeAll(descriptor, encoded.constData(), std::size_t(encoded.size()));
    const int error = errno;
    if (!standardOutput)
        close(descriptor);
    return written ? QString() : messages::systemReason(error, messages::Access::Writing);
}

} // namespace

QByteArray pictureOutputFormat(const QString &path)
{
    if (isStandardOutput(path))
        return "png";
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return suffix.isEmpty() ? QByteArray("png") : suffix;
}

QString pictureOutputProblem(const QString &path, QSize size)
{
    const QByteArray format = pictureOutputFormat(path);
    if (!isWritableFormat(format))
        return unwritableFormatReason(QString::fromLatin1(format));
    if ((format == "ico" || format == "cur") && size.isValid() &&
        (size.width() > LargestIconSide || size.height() > LargestIconSide))
        return QStringLiteral("an %1 picture holds at most %2 x %2 pixels, and this one is %3 x %4")
            .arg(QString::fromLatin1(format.toUpper()))
            .arg(LargestIconSide)
            .arg(size.width())
            .arg(size.height());
    if (format == "icns" && size.isValid() && (size.width() != size.height() || !isIcnsSide(size.width())))
        return QStringLiteral("an ICNS picture is a square of 16, 32, 64, 128, 256, 512 or 1024 pixels a side, "
                              "and this one is %1 x %2")
            .arg(size.width())
            .arg(size.height());
    if (isStandardOutput(path))
        return standardOutputProblem();
    const Look look = lookAt(QFile::encodeName(path));
    if (look.existing == Existing::Refused)
        return look.reason;
    if (look.existing == Existing::None) {
        const QFileInfo folder(QFileInfo(path).absolutePath());
        if (!folder.exists())
            return QStringLiteral("its folder does not exist");
        if (!folder.isDir())
            return QStringLiteral("a part of its path is not a folder");
        if (!folder.isWritable())
            return QStringLiteral("its folder cannot be written to");
    }
    return {};
}

QString writePictureOutput(const raster::Raster &raster, const QString &path, const KeptFiles &kept,
                           int threads)
{
    if (const QString problem = pictureOutputProblem(path, QSize(raster.width(), raster.height())); !problem.isEmpty())
        return problem;
    const QByteArray format = pictureOutputFormat(path);
    const QByteArray name = QFile::encodeName(path);
    if (isStandardOutput(path) || lookAt(name).existing == Existing::Stream) {
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        if (const QString failure = encodePicture(raster, format, buffer, threads); !failure.isEmpty())
            return failure;
        return writeIntoStream(encoded, name, isStandardOutput(path));
    }
    const WholeFileResult written = writeWholeFileAt(name, Replacing::Allowed, kept, [&](QIODevice &device) {
        return encodePicture(raster, format, device, threads);
    });
    switch (written.outcome) {
    case WholeFileResult::Outcome::Written: return {};
    case WholeFileResult::Outcome::Kept: return QStringLiteral("it is the picture being rendered, which is never replaced");
    case WholeFileResult::Outcome::AlreadyThere: return QStringLiteral("it is already there");
    case WholeFileResult::Outcome::Failed: break;
    }
    return written.reason;
}

WholeFileResult writePictureFile(const raster::Raster &raster, const QByteArray &format, int folder,
                                 const QByteArray &name, Replacing replacing, const KeptFiles &kept)
{
    return writeWholeFile(folder, name, replacing, kept,
                          [&](QIODevice &device) { return encodePicture(raster, format, device); });
}

} // namespace pictures
