#pragma once

namespace window {

// Whether a system repaint of the window (a resize, a maximise; see
// platform::SystemRepaintWatcher) shows the render and whatever was drawn
// since, instead of losing it to the view's background: the user's choice,
// off until they turn it on, kept from one run to the next (QSettings).
bool keepsRenderOnRepaint();
void setKeepsRenderOnRepaint(bool keep);

} // namespace window
