/*
 * Relies on bind creating the file system entry and on close leaving it there, since only
 * unlinking the path removes it.
 */
#include "SocketFile.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace hostile {

bool makeSocketFile(const QString &path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Copying one byte less than the array holds leaves the zeroed last byte as terminator.
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path - 1);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = ::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(descriptor);
    return bound;
}

} // namespace hostile
