#pragma once

#include "messages/Failure.h"

#include <QByteArray>

#include <optional>

#include <sys/types.h>

namespace pictures {

// What lies at a path, as the file system says.
enum class PathKind { Missing, RegularFile, Folder, Fifo, CharacterDevice, BlockDevice, Socket, SymbolicLink, Other };

// Whether a symbolic link at the path is looked through (stat) or is itself
// what lies there (lstat).
enum class Links { Follow, AreThemselves };

struct PathLook
{
    PathKind kind = PathKind::Missing;
    // The errno of a look that failed for a reason other than a missing
    // file (then kind is Missing), or 0.
    int error = 0;
};

// The kind of file that `mode` (a stat's st_mode) describes.
PathKind pathKindOf(mode_t mode);

// Looks at what lies at `name`, the file system's bytes.
PathLook lookAtPath(const QByteArray &name, Links links);

// Why a path of `kind` is not a regular file: a folder, a missing file, or
// not a regular file, saying which ("a FIFO"); nothing for a regular file.
std::optional<messages::Failure> notRegularFileFailure(PathKind kind);

} // namespace pictures
