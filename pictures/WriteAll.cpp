/*
 * Loops over write() until the whole buffer is out, moving on by what each call took.
 */
#include "WriteAll.h"

#include <cerrno>

#include <unistd.h>

namespace pictures {

bool writeAll(int descriptor, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, or the loop could spin.
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

} // namespace pictures
