#pragma once

#include <optional>

namespace app {

// The option that starts the program as its own decoder process, followed
// by the starting process's id. Hidden: only DecoderProcess passes it.
inline constexpr char DecoderOption[] = "--decode-picture-from-stdin";

// Processor seconds the decoder process may use.
inline constexpr int DecoderCpuSeconds = 5;

// If the command line asks for the decoder process, runs it and returns its
// exit status; otherwise returns nothing and does nothing. main() of every
// executable that opens picture files calls this first, before Qt starts.
//
// The decoder process reads a picture file on its standard input (a regular
// file, which it may seek) and writes the answer of DecoderAnswer.h on its
// standard output, the picture's pixels into the shared memory on
// SharedPixelsDescriptor when it has it (SharedPixels.h); nothing else is
// open. It loads Qt's image plugins, maps the shared memory, enters the
// sandbox (Sandbox.h), which closes that descriptor, and only then reads a
// byte of the file. It is killed when the process that started it ends.
std::optional<int> runDecoderIfAsked(int argc, char **argv);

} // namespace app
