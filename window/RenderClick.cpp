#include "RenderClick.h"

#include "drawing/RenderPlan.h"
#include "drawing/TurnGeometry.h"
#include "drawing/TurnedPicture.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"

#include <algorithm>
#include <climits>

namespace window {

namespace {

// Switches the view to direct drawing on a black background and draws the
// turned picture into it.
void drawTurnedIntoView(drawing::ViewState &state, platform::PictureBox &view, const platform::PictureBox &sourceBox,
                        const drawing::RenderPlan &plan, threads::WorkerPool &pool)
{
    view.setAutoRedraw(false);
    drawing::computeTurnGeometry(state, QSize(view.ScaleWidth(), view.ScaleHeight()));
    // Removes the start-up copy and any outline the persistent image kept;
    // with a plain background there is none, and the fill below does the rest.
    if (!view.backgroundIsPlain())
        view.setPicture(std::nullopt);
    view.setDrawMode(raster::DrawMode::CopyPen);

    // The drawing below clears the view itself, strip by strip.
    const std::optional<raster::Colour> clear = view.ClsLeavingFillToCaller();

    platform::HDC context = view.hDC();
    raster::Raster &raster = context->raster();
    const raster::RasterPixels pixels{raster.data(), raster.width(), raster.height()};
    const drawing::TurnedPicture picture(state, drawing::sourcePixelsOf(sourceBox.shown().raster()),
                                         QSize(raster.width(), raster.height()));
    // Only this thread tells the view what changed, once no strip is being drawn.
    const auto changed = [&](const QRect &band, std::int64_t set) {
        context->markWritten(band, int(std::min<std::int64_t>(std::max<std::int64_t>(set, 1), INT_MAX)));
    };
    drawing::drawTurnedPicture(picture, pixels, clear, plan, pool, view.presentInterval(), changed);
}

} // namespace

raster::Raster renderedView(drawing::ViewState state, const MainWindowControls &controls, threads::WorkerPool &pool)
{
    const platform::PictureBox &view = controls.view;
    const platform::PictureBox &sourceBox = controls.sourceBox;
    const QSize size(view.ScaleWidth(), view.ScaleHeight());
    drawing::computeTurnGeometry(state, size);
    raster::Raster raster(size.width(), size.height());
    const raster::RasterPixels pixels{raster.data(), raster.width(), raster.height()};
    const drawing::TurnedPicture picture(state, drawing::sourcePixelsOf(sourceBox.shown().raster()), size);
    const drawing::RenderPlan plan =
        drawing::planRender(std::int64_t(sourceBox.ScaleWidth()) * sourceBox.ScaleHeight(), pool);
    // A render empties the view to its background colour, plain once the
    // render has taken the picture away. Nothing is shown meanwhile, so the
    // drawing never pauses to present.
    constexpr std::chrono::hours NeverPresented(24);
    drawing::drawTurnedPicture(picture, pixels, view.BackColor(), plan, pool, NeverPresented,
                               [](const QRect &, std::int64_t) {});
    return raster;
}

void renderClick(drawing::ViewState &state, const MainWindowControls &controls, threads::WorkerPool &pool)
{
    // The pool's threads wake while this thread hides the buttons and
    // prepares the drawing.
    const std::int64_t sourcePixels =
        std::int64_t(controls.sourceBox.ScaleWidth()) * controls.sourceBox.ScaleHeight();
    const drawing::RenderPlan plan = drawing::planRender(sourcePixels, pool);
    drawing::wakeWorkers(plan, pool);

    // The buttons' Visible reads False while the picture is drawn; their
    // widgets are hidden only if a frame is presented meanwhile.
    state.outlineOnView = false;
    controls.renderButton.setVisibleFromNextFrame(false);
    controls.turnRightButton.setVisibleFromNextFrame(false);
    controls.turnLeftButton.setVisibleFromNextFrame(false);
    drawTurnedIntoView(state, controls.view, controls.sourceBox, plan, pool);
    controls.renderButton.setVisible(true);
    controls.turnLeftButton.setVisible(true);
    controls.turnRightButton.setVisible(true);
}

} // namespace window
