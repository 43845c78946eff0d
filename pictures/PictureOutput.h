#pragma once

#include "FileIdentity.h"
#include "WholeFile.h"
#include "messages/Failure.h"
#include "raster/Raster.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace pictures {

// Where a picture is written, and how. The name "-" is standard output,
// refused when it is a terminal or was closed. A name that exists and is
// not a regular file is never replaced: a FIFO or a character device
// (/dev/null, a terminal) is written straight into, once a process reads
// from a FIFO; anything else (a folder, a block device, a socket) is
// refused. A symbolic link is followed only to such a stream (as
// /dev/stdout leads to one); a link to anything else, or to nothing, is
// refused, so that no link makes the picture land elsewhere. A regular
// file, or a new one, is written as WholeFile.h writes: whole or not at
// all, replacing what is at the name without writing through it.
//
// The format is the one the extension names, PNG when there is none or for
// standard output. A format Qt cannot write here is refused, naming those
// it can; so is ICO or CUR for a picture larger than 256 x 256, which Qt
// would shrink.

// Why a picture of `size` (or of any size, when it is empty) cannot be
// written to `path`, checked before anything is drawn; nothing if it can be
// tried.
std::optional<messages::Failure> pictureOutputProblem(const QString &path, QSize size = {});

// Whether a picture written keeps raster::Transparent words transparent.
enum class PictureAlpha {
    // Opaque: every pixel word is written as a colour.
    None,
    // With alpha (in a format that holds it: TransparentFormats.h): each
    // Transparent word transparent, every colour opaque.
    WhereTransparent,
};

// Writes `raster` to `path`; returns nothing, or why it could not be
// written (and nothing was). A file of `kept` (the picture being rendered)
// is never replaced. A PNG is encoded on up to `threads` threads.
std::optional<messages::Failure> writePictureOutput(const raster::Raster &raster, const QString &path,
                                                    const KeptFiles &kept = {}, int threads = 1,
                                                    PictureAlpha alpha = PictureAlpha::None);

// Encodes a picture into the device given: nothing, or why it failed.
using PictureEncoder = std::function<std::optional<messages::Failure>(QIODevice &)>;

// Writes to `path`, as writePictureOutput() does, what `encode` makes: a
// picture of `size` in `path`'s format, which the caller encodes itself
// (band by band, say).
std::optional<messages::Failure> writeEncodedPictureOutput(QSize size, const QString &path, const KeptFiles &kept,
                                                           const PictureEncoder &encode);

// Writes `raster` in `format` as the file `name` in the folder open at
// `folder`, as writeWholeFile() does.
WholeFileResult writePictureFile(const raster::Raster &raster, const QByteArray &format, int folder,
                                 const QByteArray &name, Replacing replacing, const KeptFiles &kept,
                                 PictureAlpha alpha = PictureAlpha::None);

// The format written for `path`, lower case: "png" when it names none.
QByteArray pictureOutputFormat(const QString &path);

} // namespace pictures
