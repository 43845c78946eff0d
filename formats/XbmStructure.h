#pragma once

#include "DeclaredSizes.h"
#include "Refusals.h"

#include <QByteArray>

namespace formats {

// Reads an XBM's declared size, against the limits, and checks that the
// file holds as many bytes of pixels as that size needs. Nothing when it
// may be decoded, or why not.
Refusal xbmProblem(const QByteArray &xbm, DeclaredSizes &sizes);

} // namespace formats
