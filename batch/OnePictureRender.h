#pragma once

#include "drawing/ViewCrop.h"
#include "raster/Raster.h"
#include "threads/WorkerPool.h"
#include "window/MainWindowDefinition.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace batch {

// A render without a window: the window built as at start-up (not shown),
// the angle set, "Ren" clicked, and the view's pixels (the whole square,
// without the buttons, or the part `crop` keeps) written to a file.
struct OnePictureRender
{
    std::int64_t angle = 0;
    QString output;
    // None for the built-in picture.
    std::optional<std::filesystem::path> picture;
    drawing::ViewCrop crop = drawing::ViewCrop::View;
    // What the view holds beside the turned picture: a colour, or
    // raster::Transparent for a format that holds transparency.
    std::uint32_t background = raster::Black;
};

// The view's pixels (the whole square, without the buttons, or the part
// `crop` keeps) after the window made for `picture` in `box` was loaded (not
// shown), its angle set to `angle` and "Ren" clicked, drawing a large
// picture on `renderPool`; beside the turned picture, `background` (a
// colour, or raster::Transparent words). The
// window is made of Qt widgets: call on the main thread only.
raster::Raster renderedView(raster::Raster picture, window::SourceBox box, std::int64_t angle,
                            drawing::ViewCrop crop = drawing::ViewCrop::View,
                            std::uint32_t background = raster::Black,
                            threads::WorkerPool &renderPool = threads::WorkerPool::shared());

// Runs it; returns the exit status: 0, or 2 after one line on stderr, with
// nothing written. A PNG of a picture file is drawn and written band by
// band (BandedView), without the window; any other the window renders
// whole.
int renderOnePicture(const OnePictureRender &batch);

} // namespace batch
