#pragma once

#include <QString>

namespace hostile {

// Binds a Unix domain socket at `path` and closes it: the socket file stays,
// with nobody listening. Whether the bind succeeded.
bool makeSocketFile(const QString &path);

} // namespace hostile
