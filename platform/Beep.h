#pragma once

namespace platform {

// The desktop's bell: something asked for cannot be done, and there is
// nothing more to say about it.
void beep();

} // namespace platform
