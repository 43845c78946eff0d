#pragma once

#include <sys/types.h>

#include <QByteArray>

#include <optional>

namespace pictures {

// A file made in a folder without a name (O_TMPFILE), to be given one once
// it is whole: until then no kill of the process, not even SIGKILL, can
// leave it behind, since the file system drops a file that has no name
// when its last descriptor closes.

// How the unnamed file is given its name: by its descriptor
// (linkat(AT_EMPTY_PATH), which older kernels allow only with
// CAP_DAC_READ_SEARCH), or by its link under /proc/self/fd.
enum class NamingRoute { Descriptor, ProcLink };

struct UnnamedFile
{
    int descriptor = -1;
    NamingRoute route = NamingRoute::Descriptor;
};

// Makes an unnamed file, open for writing, in the folder open at `folder`,
// with `mode` less the umask. Nothing, with errno set, when it cannot be
// made; EOPNOTSUPP when the file system has no such files, or none could
// be given a name here (an older kernel without /proc), and the caller
// makes a named one instead.
std::optional<UnnamedFile> makeUnnamedFile(int folder, mode_t mode);

// Gives `file` the name `name` in the folder open at `folder`; never
// replaces what is there (EEXIST). False, with errno set, when it cannot.
bool nameUnnamedFile(const UnnamedFile &file, int folder, const QByteArray &name);

} // namespace pictures
