#pragma once

#include <spawn.h>

namespace processes {

// What a child process's descriptors are to be when it starts (see
// startOwnChild() in OwnChild.h), in the order the steps are added: each
// names a descriptor of the child's. A step that cannot be recorded (no
// memory, a descriptor out of range) is left out.
class FileActions
{
public:
    FileActions();
    ~FileActions();
    FileActions(const FileActions &) = delete;
    FileActions &operator=(const FileActions &) = delete;

    // This process's descriptor `from` becomes the child's `to`.
    void duplicate(int from, int to);

    // The file at `path`, opened with `flags`, becomes the child's `to`.
    void open(int to, const char *path, int flags);

    // Every descriptor from `first` on is closed in the child.
    void closeFrom(int first);

    const posix_spawn_file_actions_t *actions() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

} // namespace processes
