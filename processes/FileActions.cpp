/*
 * Wraps a posix_spawn file-action list: a call here records a step and touches no descriptor of
 * this process, since posix_spawn() carries the list out in the child.
 */
#include "FileActions.h"

namespace processes {

FileActions::FileActions()
{
    posix_spawn_file_actions_init(&m_actions);
}

FileActions::~FileActions()
{
    posix_spawn_file_actions_destroy(&m_actions);
}

void FileActions::duplicate(int from, int to)
{
    posix_spawn_file_actions_adddup2(&m_actions, from, to);
}

void FileActions::open(int to, const char *path, int flags)
{
    posix_spawn_file_actions_addopen(&m_actions, to, path, flags, 0);
}

void FileActions::closeFrom(int first)
{
    posix_spawn_file_actions_addclosefrom_np(&m_actions, first);
}

} // namespace processes
