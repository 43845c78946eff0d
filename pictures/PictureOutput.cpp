/*
 * Checks where a picture is to go, encodes it and delivers it by one of two routes.
 * pictureOutputProblem() judges format, size and destination without writing, and
 * writeEncodedPictureOutput() runs it again before it encodes anything. A stream gets the picture
 * only after it has been encoded completely in memory; other names go to writeWholeFileAt(), which
 * is handed the encoder. writePictureFile() skips these checks and writes into a folder that is
 * already open.
 */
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

using messages::Failure;
using messages::FailureKind;
using Problem = std::optional<Failure>;

// The largest side an icon's picture may have: Qt shrinks larger ones.
constexpr int LargestIconSide = 256;

// An Apple icon holds only squares of these sides; Qt shrinks any other
// picture to the next smaller one.
bool isIcnsSide(int side)
{
    // A power of two shares no bit with the number below it: 64 & 63 is 0, so 64 passes, while 48
    // & 47 is 32, so 48 is refused. The range test comes first and keeps out 0, which would pass
    // the bit test.
    return side >= 16 && side <= 1024 && (side & (side - 1)) == 0;
}

bool isStandardOutput(const QString &path)
{
    return path == QLatin1String("-");
}

enum class Existing { None, File, Stream, Refused };

// What a destination name holds, reduced to how it may be written: None is a free name, File can
// be replaced, Stream is written into, and Refused carries its failure.
struct Look
{
    Existing existing = Existing::None;
    // Why, when refused.
    Failure failure;
};

// A symbolic link is looked through only to find a stream (/dev/stdout is
// one); a link to anything else is refused rather than replaced or
// written through.
Look lookAt(const QByteArray &name)
{
    // The link itself is looked at first, since following at once would hide that the name is a
    // link.
    PathLook look = lookAtPath(name, Links::AreThemselves);
    const bool link = look.kind == PathKind::SymbolicLink;
    if (link)
        look = lookAtPath(name, Links::Follow);
    switch (look.kind) {
    case PathKind::Fifo:
    case PathKind::CharacterDevice: return {Existing::Stream, {}};
    default: break;
    }
    // This must come before the second switch: a link to a regular file now has the kind
    // RegularFile and would pass as File, and a link to nothing has the kind Missing and would
    // pass as a free name.
    if (link)
        return {Existing::Refused, Failure::of(FailureKind::SymbolicLink)};
    switch (look.kind) {
    case PathKind::Missing:
        return look.error == 0 ? Look{} : Look{Existing::Refused, Failure::systemError(look.error, messages::Access::Writing)};
    case PathKind::RegularFile: return {Existing::File, {}};
    default: return {Existing::Refused, notRegularFileFailure(look.kind).value_or(Failure::of(FailureKind::NotRegularFile))};
    }
}

Problem standardOutputProblem()
{
    // Asked before isatty(), because a stream closed at the start may since have been opened on
    // /dev/null, which is no terminal, and the picture would vanish without a word.
    if (wasClosedAtStart(STDOUT_FILENO))
        return Failure::of(FailureKind::StandardOutputClosed);
    if (::isatty(STDOUT_FILENO))
        return Failure::of(FailureKind::StandardOutputIsTerminal);
    return std::nullopt;
}

// Encodes `raster` in `format` into `device`, a PNG on up to `threads`
// threads; a failure is given in the encoder's own words.
Problem encodePicture(const raster::Raster &raster, const QByteArray &format, QIODevice &device, int threads = 1,
                      PictureAlpha alpha = PictureAlpha::None)
{
    const bool transparent = alpha == PictureAlpha::WhereTransparent;
    if (format == "png") {
        const raster::PngChannels channels =
            transparent ? raster::PngChannels::RgbaWithTransparent : raster::PngChannels::Rgb;
        if (const QString failure = raster::writePng(raster, device, threads, channels); !failure.isEmpty())
            return Failure::withDetail(FailureKind::Other, failure);
        return std::nullopt;
    }
    QImageWriter writer(&device, format);
    if (!writer.write(transparent ? raster::imageWithTransparencyFromRaster(raster) : raster::imageFromRaster(raster)))
        return Failure::withDetail(FailureKind::Other, messages::asReason(writer.errorString()));
    return std::nullopt;
}

// Writes into what is already there, without replacing it.
Problem writeIntoStream(const QByteArray &encoded, const QByteArray &name, bool standardOutput)
{
    int descriptor = STDOUT_FILENO;
    if (!standardOutput) {
        // Without blocking: a FIFO that no process reads from is refused
        // at once instead of waiting for a reader.
        descriptor = open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0)
            return Failure::systemError(errno, messages::Access::Writing);
        struct stat status = {};
        // The name may lead elsewhere since lookAt() saw a stream there, so the opened file is
        // checked again before a byte goes into it.
        if (fstat(descriptor, &status) != 0 || !(S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))) {
            close(descriptor);
            return Failure::of(FailureKind::ChangedWhileWritten);
        }
        // The flag was wanted only for the open. Left on, a picture larger than the pipe's free
        // space would fail with EAGAIN instead of waiting for the reader.
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    }
    const bool written = writeAll(descriptor, encoded.constData(), std::size_t(encoded.size()));
    // Kept before close(), which may set errno itself.
    const int error = errno;
    if (!standardOutput)
        close(descriptor);
    return written ? Problem() : Failure::systemError(error, messages::Access::Writing);
}

} // namespace

QByteArray pictureOutputFormat(const QString &path)
{
    if (isStandardOutput(path))
        return "png";
    // Only what follows the last dot counts, in lower case: "map.PNG" gives "png", "map.tar.gz"
    // gives "gz", and "map" gives an empty suffix and so PNG.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return suffix.isEmpty() ? QByteArray("png") : suffix;
}

Problem pictureOutputProblem(const QString &path, QSize size)
{
    const QByteArray format = pictureOutputFormat(path);
    if (!isWritableFormat(format))
        return unwritableFormatFailure(QString::fromLatin1(format));
    const auto sized = [size](FailureKind kind) {
        Failure failure = Failure::of(kind);
        failure.width = size.width();
        failure.height = size.height();
        return failure;
    };
    // A default QSize is -1 by -1 and not valid, so a caller that does not know the size yet skips
    // the size limits. With a size, 256 x 256 passes and 257 x 10 is refused.
    if ((format == "ico" || format == "cur") && size.isValid() &&
        (size.width() > LargestIconSide || size.height() > LargestIconSide)) {
        Failure failure = sized(FailureKind::IconTooLarge);
        failure.detail = QString::fromLatin1(format);
        failure.limit = LargestIconSide;
        return failure;
    }
    if (format == "icns" && size.isValid() && (size.width() != size.height() || !isIcnsSide(size.width())))
        return sized(FailureKind::NotAnIcnsSquare);
    if (isStandardOutput(path))
        return standardOutputProblem();
    const Look look = lookAt(QFile::encodeName(path));
    if (look.existing == Existing::Refused)
        return look.failure;
    if (look.existing == Existing::None) {
        // Only a new name needs its folder examined here. For a bare name such as "map.png",
        // absolutePath() gives the current folder.
        const QFileInfo folder(QFileInfo(path).absolutePath());
        if (!folder.exists())
            return Failure::systemError(ENOENT, messages::Access::Writing);
        if (!folder.isDir())
            return Failure::systemError(ENOTDIR, messages::Access::Writing);
        if (!folder.isWritable())
            return Failure::of(FailureKind::FolderNotWritable);
    }
    return std::nullopt;
}

Problem writePictureOutput(const raster::Raster &raster, const QString &path, const KeptFiles &kept, int threads,
                           PictureAlpha alpha)
{
    const QByteArray format = pictureOutputFormat(path);
    return writeEncodedPictureOutput(QSize(raster.width(), raster.height()), path, kept, [&](QIODevice &device) {
        return encodePicture(raster, format, device, threads, alpha);
    });
}

Problem writeEncodedPictureOutput(QSize size, const QString &path, const KeptFiles &kept, const PictureEncoder &encode)
{
    // Repeated even if the caller has asked before, as the destination may have changed while the
    // picture was drawn.
    if (Problem problem = pictureOutputProblem(path, size))
        return problem;
    const QByteArray name = QFile::encodeName(path);
    if (isStandardOutput(path) || lookAt(name).existing == Existing::Stream) {
        // What has gone into a stream cannot be taken back, so the encoder finishes in memory
        // first and its failure leaves the stream untouched. The buffer can also seek, which a
        // pipe cannot, for encoders that go back to fill in what they wrote.
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        if (Problem failure = encode(buffer))
            return failure;
        return writeIntoStream(encoded, name, isStandardOutput(path));
    }
    const WholeFileResult written = writeWholeFileAt(name, Replacing::Allowed, kept, encode);
    switch (written.outcome) {
    case WholeFileResult::Outcome::Written: return std::nullopt;
    // The destination is one of the files in `kept`, which the message calls the picture being
    // rendered.
    case WholeFileResult::Outcome::Kept: return Failure::of(FailureKind::BeingRendered);
    case WholeFileResult::Outcome::AlreadyThere: return Failure::of(FailureKind::AlreadyThere);
    case WholeFileResult::Outcome::Failed: break;
    }
    return written.failure;
}

WholeFileResult writePictureFile(const raster::Raster &raster, const QByteArray &format, int folder,
                                 const QByteArray &name, Replacing replacing, const KeptFiles &kept,
                                 PictureAlpha alpha)
{
    // Encodes on one thread, unlike writePictureOutput(), which passes on the caller's number. The
    // format is the one given, whatever extension `name` has.
    return writeWholeFile(folder, name, replacing, kept,
                          [&](QIODevice &device) { return encodePicture(raster, format, device, 1, alpha); });
}

} // namespace pictures
