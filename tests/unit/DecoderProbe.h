#pragma once

#include "decoder/DecoderChild.h"

namespace testsupport {

// Set in the environment, the decoder tests' executable runs the probe
// below as its decoder process instead of decoding.
inline constexpr char SandboxProbeVariable[] = "KELVANE_TEST_SANDBOX_PROBE";

// Looks at the decoder process from inside, once it is shut in: its
// /proc/self/status lines (opened before the sandbox, read after), whether
// it was handed the shared memory for the pixels ("SharedPixels"), its
// limits, and what becomes of a dup, an open, a socket, a fork and changes
// to its limits. Answers "key=value" pairs separated by ';'; a call's value
// is its error's name, or "allowed".
decoder::DecoderProbe sandboxProbe();

} // namespace testsupport
