#pragma once

#include "FileActions.h"

#include <QByteArrayList>

#include <span>
#include <sys/types.h>

namespace processes {

// A child process startOwnChild() started: its process id, or -1 and the
// error posix_spawn() gave.
struct StartedChild
{
    pid_t pid = -1;
    int error = 0;
};

// Starts this program again for work of its own, in the one form
// startedAsChild() recognises (ChildHandshake.h): "PROGRAM OPTION
// ARGUMENTS...", with the token in the child's environment. PROGRAM is
// this program's executable file, or /proc/self/exe when that file has
// gone since the program started. Without /proc (a chroot or container
// that mounts none), it is the path the program was started by, made
// absolute against the folder it was started in.
//
// The child's descriptors are what `descriptors` makes them. It starts
// with no signal blocked and every signal at its default action, so that
// nothing the program was started with keeps it from being stopped or
// ended, except `inheritedSignals`: each of those stays blocked if the
// calling thread blocks it and ignored if this process ignores it.
StartedChild startOwnChild(const char *option, const QByteArrayList &arguments, const FileActions &descriptors,
                           std::span<const int> inheritedSignals = {});

} // namespace processes
