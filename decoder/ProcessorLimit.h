#pragma once

#include <QSize>
#include <QString>

namespace decoder {

// The processor time a decoder process may take for one picture: a
// picture's decode grows with its pixels and the bytes each takes, so the
// limit does too, from DecoderLeastCpuSeconds up to DecoderCpuSeconds, the
// kernel's limit the process enters its sandbox with.

// The least limit, for every picture whose decode is small (every picture
// of 8 bits a channel up to 100 million pixels among them).
inline constexpr int DecoderLeastCpuSeconds = 5;

// The processor seconds allowed for a picture of `declared` pixels (the
// largest area when it declares none) decoded at `bytesPerPixel`: about
// four times what the decode takes on an idle machine, so that it opens
// on a loaded one too, and never beyond the kernel's limit.
int processorSecondsFor(QSize declared, int bytesPerPixel);

// Starts a thread that waits until the process has used the limit of
// processor time, DecoderLeastCpuSeconds until limitProcessorTime() sets
// another, then answers the refusal "could not be decoded within N s" (N
// the limit) on standard output and ends the process, unless the answer
// has begun (see claimAnswer()). Once per process, inside the sandbox,
// which allows threads and the processor clock but no new limit. Returns
// an empty string, or what failed.
QString watchProcessorTime();

// Sets the limit the watch keeps to `seconds`, from the process's start.
void limitProcessorTime(int seconds);

// Claims standard output for the decoder's own answer: false if the
// out-of-time answer has claimed it first, when the process is about to
// end and nothing more may be written.
bool claimAnswer();

} // namespace decoder
