#pragma once

#include "FileIdentity.h"
#include "messages/Failure.h"

#include <QByteArray>
#include <QIODevice>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace pictures {

// The one way the program writes a file. It is made beside its name, in
// the same folder, as a temporary file of its own (made with O_EXCL and
// O_NOFOLLOW, so that no file or link put there by someone else is
// written into), filled and flushed to the disk, and then renamed to its
// name: the file appears whole or not at all, and whatever lay at the name
// before (a file, or a symbolic link) is replaced as a whole, never
// written through. Where nothing may be replaced the rename is one that
// refuses to (RENAME_NOREPLACE, or link and unlink where the file system
// has no such rename), so that a file another program makes meanwhile is
// left alone.
//
// A new file gets the mode 0666 less the umask; a regular file that is
// replaced keeps its permission bits (not set-user-ID, set-group-ID or
// sticky), as QSaveFile did.

enum class Replacing { Nothing, Allowed };

struct WholeFileResult
{
    enum class Outcome {
        Written,
        // Something is at the name, and nothing may be replaced.
        AlreadyThere,
        // The file at the name is one of those kept (FileIdentity.h).
        Kept,
        Failed,
    };
    Outcome outcome = Outcome::Written;
    // Why, when it failed: a system error (no space left on the device and
    // the like), or the filler's failure.
    messages::Failure failure;
};

// Fills `device` with the file's bytes: nothing, or why not.
using FileFiller = std::function<std::optional<messages::Failure>(QIODevice &device)>;

// Writes the file `name` (a name, not a path) in the folder open at the
// descriptor `folder`.
WholeFileResult writeWholeFile(int folder, const QByteArray &name, Replacing replacing, const KeptFiles &kept,
                               const FileFiller &fill);

// The same at `path`, whose folder is looked up once, links and all; its
// last part is the name. 
WholeFileResult writeWholeFileAt(const QByteArray &path, Replacing replacing, const KeptFiles &kept,
                                 const FileFiller &fill);

// Removes, in the folder open at the descriptor `folder`, the temporary
// files process `pid` made there and left (".kelvane-bitmap-PID-….part",
// regular files only): those of a process that died while writing.
void removeTemporariesOf(int folder, pid_t pid);

} // namespace pictures
