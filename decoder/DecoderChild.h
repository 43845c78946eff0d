#pragma once

#include "formats/DecodedPicture.h"

#include <QString>

#include <optional>

namespace decoder {

// The option that starts the program as its own decoder process, followed
// by the starting process's id; the token of processes/ChildHandshake.h
// comes in its environment. Only DecoderProcess passes it.
inline constexpr char DecoderOption[] = "--decode-picture-from-stdin";

// Processor seconds the decoder process may use at most: the kernel's limit
// it enters the sandbox with. A picture's own limit, once its size is
// known, is usually lower (ProcessorLimit.h).
inline constexpr int DecoderCpuSeconds = 30;

// The largest file the decoder reads: an uncompressed picture of the
// largest area at 16 bits a channel with alpha, and a megabyte of headers.
inline constexpr long long LargestInputBytes = formats::LargestPictureArea * 8 + (1 << 20);

// A look inside the decoder process for the tests, in place of decoding:
// `prepare` runs just before the process enters the sandbox, `inside` once
// it is shut in, and the text `inside` returns is answered as a refusal in
// its own words (FailureKind::Other). The program itself never passes one.
struct DecoderProbe
{
    void (*prepare)() = nullptr;
    QString (*inside)() = nullptr;
};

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
std::optional<int> runDecoderIfAsked(int argc, char **argv, const DecoderProbe &probe = {});

} // namespace decoder
