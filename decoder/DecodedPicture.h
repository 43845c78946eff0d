#pragma once

#include "raster/Raster.h"

#include <QString>

#include <optional>

namespace app {

// The largest picture the program turns, in either direction.
inline constexpr int LargestPictureSide = 4096;

// A decoded picture, or why there is none.
struct DecodedPicture
{
    std::optional<platform::Raster> picture;
    // Empty on success; otherwise the reason, for example "not a picture Qt
    // can read".
    QString reason;
};

inline DecodedPicture refusedPicture(const QString &reason)
{
    return DecodedPicture{std::nullopt, reason};
}

} // namespace app
