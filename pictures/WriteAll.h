#pragma once

#include <cstddef>

namespace pictures {

// Writes all `size` bytes at `data` to `descriptor`, again after a signal
// or a short write; false, with errno saying why, when it cannot.
bool writeAll(int descriptor, const char *data, std::size_t size);

} // namespace pictures
