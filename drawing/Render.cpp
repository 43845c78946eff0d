#include "Render.h"

#include "TurnGeometry.h"
#include "RenderStrips.h"
#include "TurnedPicture.h"
#include "WorkerPool.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"

#include <algorithm>
#include <climits>

namespace drawing {

namespace {

// Below this many source pixels a render takes a few hundred microseconds
// at most and handing it to other threads costs more than it saves (see
// docs/performance-clicks.md for how it was chosen).
constexpr std::int64_t ThreadsFromSourcePixels = 300'000;
// Above it, one worker for every this many source pixels, up to the pool's:
// each worker's share outweighs the cost of waking it several times over.
constexpr std::int64_t SourcePixelsPerWorker = 60'000;

bool drawnInStrips(std::int64_t sourcePixels)
{
    return sourcePixels >= ThreadsFromSourcePixels;
}

std::int64_t sourceBoxPixels(const platform::PictureBox &sourceBox)
{
    return std::int64_t(sourceBox.ScaleWidth()) * sourceBox.ScaleHeight();
}

SourcePixels sourceOf(const platform::PictureBox &sourceBox)
{
    const raster::Raster &shown = sourceBox.shown().raster();
    return {shown.isEmpty() ? nullptr : shown.row(0), shown.width(), shown.height()};
}

} // namespace

int renderWorkers(std::int64_t sourcePixels)
{
    if (!drawnInStrips(sourcePixels))
        return 1;
    return int(std::clamp<std::int64_t>(sourcePixels / SourcePixelsPerWorker, 1, WorkerPool::shared().workers()));
}

void Render(ViewState &state, const ViewControls &controls)
{
    auto &[view, sourceBox, renderButton, turnLeftButton, turnRightButton, angleReadout] = controls;

    // The pool's threads wake while this thread prepares the drawing.
    const std::int64_t sourcePixels = sourceBoxPixels(sourceBox);
    const bool inStrips = drawnInStrips(sourcePixels);
    const int workers = renderWorkers(sourcePixels);
    if (inStrips)
        WorkerPool::shared().wake(workers - 1);

    state.outlineShown = false;
    renderButton.setVisible(false);
    turnRightButton.setVisible(false);
    turnLeftButton.setVisible(false);
    view.setAutoRedraw(false);
    computeTurnGeometry(state, view);
    view.setDrawWidth(1);
    // Removes the start-up copy and any outline the persistent image kept;
    // with a plain background there is none, and Cls below does the rest.
    if (!view.backgroundIsPlain())
        view.setPicture(std::nullopt);
    view.setDrawMode(raster::DrawMode::CopyPen);

    // The drawing below clears the view itself, strip by strip.
    const std::optional<raster::Colour> clear = view.ClsLeavingFillToCaller();

    platform::HDC context = view.hDC();
    raster::Raster &raster = context->raster();
    const raster::RasterPixels pixels{raster.data(), raster.width(), raster.height()};
    const TurnedPicture picture(state, sourceOf(sourceBox), QSize(raster.width(), raster.height()));
    // Only this thread tells the view what changed, once no strip is being drawn.
    const auto changed = [&](const QRect &band, std::int64_t set) {
        context->markWritten(band, int(std::min<std::int64_t>(std::max<std::int64_t>(set, 1), INT_MAX)));
    };
    // A large render goes in strips even with one worker, so that a render
    // that outlasts a frame shows its progress.
    if (inStrips)
        drawInStrips(picture, pixels, clear, WorkerPool::shared(), workers, view.presentInterval(), changed);
    else
        changed(raster.rect(), picture.drawStrip(pixels, 0, raster.height(), clear));

    renderButton.setVisible(true);
    turnLeftButton.setVisible(true);
    turnRightButton.setVisible(true);
}

} // namespace drawing
