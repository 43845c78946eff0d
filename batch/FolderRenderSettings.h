#pragma once

#include "PictureShard.h"
#include "drawing/ViewCrop.h"
#include "raster/Colour.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace batch {

// A batch render of many pictures: each one rendered as the one-picture
// batch render renders it (OnePictureRender.h) and written into `folder`
// under its own name, with the extension of `format`.
struct FolderRender
{
    enum class Replace { Nothing, Existing };

    std::int64_t angle = 0;
    QString folder;
    // Lower case, as Qt names its image formats ("png", "jpg", "bmp", ...).
    QString format = QStringLiteral("png");
    Replace replace = Replace::Nothing;
    std::vector<std::filesystem::path> pictures;
    drawing::ViewCrop crop = drawing::ViewCrop::View;
    // A colour, or raster::Transparent for a format that holds it.
    std::uint32_t background = raster::Black;
    // Only this share of the pictures is rendered, the rest kept as the
    // run's pictures all the same.
    std::optional<PictureShard> shard;
    // Where the JSON lines of the run's summary go (SummaryLines.h), "-"
    // for standard output; none when empty.
    QString summary;
};

} // namespace batch
