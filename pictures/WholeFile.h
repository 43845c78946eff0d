#pragma once

#include "FileIdentity.h"
#include "messages/Failure.h"

#include <QByteArray>
#include <QIODevice>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace pictures {

// The one way the program writes a file. It is made in the folder of its
// name without a name of its own (O_TMPFILE), filled and flushed to the
// disk, and then linked to its name, which never replaces anything: until
// then the file system holds no file of it, so that nothing, not even
// SIGKILL, leaves one behind. Where something is at the name and may be
// replaced, the finished file is linked under a hidden temporary name
// (".kelvane-bitmap-PID-….part") and renamed over it at once: only that
// instant can leave a file behind. Whatever lay at the name before (a file,
// or a symbolic link) is replaced as a whole, never written through.
//
// Where the file system has no unnamed files, or they cannot be linked
// (an older kernel without /proc), the file is made under such a hidden
// name from the start (with O_EXCL and O_NOFOLLOW, so that no file or link
// put there by someone else is written into) and renamed to its name;
// where nothing may be replaced the rename is one that refuses to
// (RENAME_NOREPLACE, or link and unlink where the file system has no such
// rename), so that a file another program makes meanwhile is left alone.
//
// Once the file has its name, the folder is flushed to the disk too, so
// that a file reported written survives a power cut.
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
// regular files only): those of a process that died while writing (on a
// file system without unnamed files) or while replacing a file.
void removeTemporariesOf(int folder, pid_t pid);

} // namespace pictures
