#include "Render.h"

#include "GeometryPrologue.h"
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

std::int64_t sourceBoxPixels(const platform::PictureBox &Store)
{
    return std::int64_t(Store.ScaleWidth()) * Store.ScaleHeight();
}

SourcePixels sourceOf(const platform::PictureBox &Store)
{
    const raster::Raster &shown = Store.shown().raster();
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
    auto &[Rot, Store, Ren, Rl, Rr, Text1] = controls;

    // The pool's threads wake while this thread prepares the drawing.
    const std::int64_t sourcePixels = sourceBoxPixels(Store);
    const bool inStrips = drawnInStrips(sourcePixels);
    const int workers = renderWorkers(sourcePixels);
    if (inStrips)
        WorkerPool::shared().wake(workers - 1);

    state.OutlineShown = 0;
    Ren.setVisible(false);
    Rr.setVisible(false);
    Rl.setVisible(false);
    Rot.setAutoRedraw(false);
    runGeometryPrologue(state, Rot);
    Rot.setDrawWidth(1);
    // Removes the start-up copy and any outline the persistent image kept;
    // with a plain background there is none, and Cls below does the rest.
    if (!Rot.backgroundIsPlain())
        Rot.setPicture(std::nullopt);
    Rot.setDrawMode(raster::DrawMode::CopyPen);

    // The drawing below clears the view itself, strip by strip.
    const std::optional<raster::Colour> clear = Rot.ClsLeavingFillToCaller();

    platform::HDC view = Rot.hDC();
    raster::Raster &raster = view->raster();
    const raster::RasterPixels pixels{raster.data(), raster.width(), raster.height()};
    const TurnedPicture picture(state, sourceOf(Store), QSize(raster.width(), raster.height()));
    // Only this thread tells the view what changed, once no strip is being drawn.
    const auto changed = [&](const QRect &band, std::int64_t set) {
        view->markWritten(band, int(std::min<std::int64_t>(std::max<std::int64_t>(set, 1), INT_MAX)));
    };
    // A large render goes in strips even with one worker, so that a render
    // that outlasts a frame shows its progress.
    if (inStrips)
        drawInStrips(picture, pixels, clear, WorkerPool::shared(), workers, Rot.presentInterval(), changed);
    else
        changed(raster.rect(), picture.drawStrip(pixels, 0, raster.height(), clear));

    Ren.setVisible(true);
    Rl.setVisible(true);
    Rr.setVisible(true);
}

} // namespace drawing
