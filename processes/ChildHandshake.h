#pragma once

#include <QByteArray>

#include <vector>

namespace processes {

// The program starts itself again for work of its own: the decoder process
// (DecoderChild.h) and the render lanes (RenderLanes.h). Such a process is
// started in one exact form, "PROGRAM OPTION ...", with a token in the
// environment variable ChildTokenVariable; the token is random, made afresh
// by each process that starts children. It is never an argument: a
// process's arguments are there for every user to read (ps,
// /proc/PID/cmdline), its environment only for its own user. A command
// line typed with the option lacks the variable, so it is read as any other
// command line, where the option is unknown.

inline constexpr char ChildTokenVariable[] = "KELVANE_BITMAP_CHILD_TOKEN";

// This process's token for the children it starts.
QByteArray childToken();

// This process's environment with ChildTokenVariable set to childToken(),
// for startOwnChild() (OwnChild.h). Read the environment once the program has set what it
// sets at start-up.
class ChildEnvironment
{
public:
    ChildEnvironment();
    ChildEnvironment(const ChildEnvironment &) = delete;
    ChildEnvironment &operator=(const ChildEnvironment &) = delete;

    char **variables() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_entries;
    std::vector<char *> m_pointers;
};

// Whether this process was started by the program as `option`: argv[1] is
// `option` and the environment holds a token of the form childToken()
// makes (32 lowercase hexadecimal digits). The first call
// takes the variable out of the environment, so that it reaches no process
// this one starts.
bool startedAsChild(int argc, char **argv, const char *option);

} // namespace processes
