#pragma once

#include <QByteArray>

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <vector>

namespace pictures {

// A file as the file system knows it, whatever name it is reached by: the
// device it is on and its inode.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

FileIdentity identityOf(const struct stat &status);

// The file `name` leads to, links followed; none when there is none.
std::optional<FileIdentity> identityOfFile(const QByteArray &name);

// Files a run must never replace: the pictures it reads.
using KeptFiles = std::vector<FileIdentity>;

bool isKept(const KeptFiles &kept, const struct stat &status);

} // namespace pictures
