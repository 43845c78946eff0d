#pragma once

#include "DeclaredSizes.h"

#include <QByteArray>
#include <QString>

namespace formats {

// Reads an XBM's declared size, against the limits, and checks that the
// file holds as many bytes of pixels as that size needs. Empty when it may
// be decoded, or why not.
QString xbmProblem(const QByteArray &xbm, DeclaredSizes &sizes);

} // namespace formats
