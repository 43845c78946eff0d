#pragma once

#include "raster/Raster.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace app {

// Where a picture is written, and how. The name "-" is standard output.
// A name that exists and is not a regular file is never replaced: a FIFO
// or a character device (/dev/stdout, /dev/null, a terminal) is written
// straight into, once a process reads from a FIFO; anything else (a
// folder, a block device, a socket) is refused. A regular file, or a new
// one, appears whole or not at all: it is written beside and moved into
// place once complete.
//
// The format is the one the extension names, PNG when there is none or for
// standard output. A format Qt cannot write here is refused, naming those
// it can; so is ICO or CUR for a picture larger than 256 x 256, which Qt
// would shrink.

// Why a picture of `size` (or of any size, when it is empty) cannot be
// written to `path`, checked before anything is drawn; empty if it can be
// tried.
QString pictureOutputProblem(const QString &path, QSize size = {});

// Writes `raster` to `path`; returns an empty string, or why it could not be
// written (and nothing was). A PNG is encoded on up to `threads` threads.
QString writePictureOutput(const platform::Raster &raster, const QString &path, int threads = 1);

// The format written for `path`, lower case: "png" when it names none.
QByteArray pictureOutputFormat(const QString &path);

} // namespace app
