#pragma once

#include "Control.h"
#include "PictureBoxImages.h"

#include <chrono>
#include <functional>
#include <vector>

namespace platform {

class PictureBoxWidget;

// The largest whole magnification a picture box shows.
inline constexpr int LargestMagnification = 32;

// A picture box: its images and drawing operations (PictureBoxImages), a
// place on its container (Control) and the widget that shows it. The client
// area is the outer size less the border, 2 pixels a side for the sunken 3-D
// border and none for BorderStyle None.
class PictureBox final : public PictureBoxImages, public Control
{
public:
    PictureBox(const ControlDefinition &definition, QWidget *container, QPoint containerOrigin);

    int borderWidth() const;
    // Where the client area starts within the widget; controls lying on the
    // box are placed relative to it.
    QPoint clientOrigin() const { return QPoint(borderWidth(), borderWidth()); }

    // How long drawing may go on without returning before what it changed
    // is shown: one frame of the screen unless set on the widget.
    std::chrono::milliseconds presentInterval() const;

    // How large the box shows its client area: 1 is pixel for pixel, less
    // shows it scaled down (see ZoomedImage.h), more magnified by a whole
    // factor up to LargestMagnification, each pixel an exact block (see
    // MagnifiedImage.h); a zoom above 1 is rounded to the nearest whole
    // magnification. Only what the widget shows
    // changes: the images, ScaleWidth and ScaleHeight, Width and Height stay
    // as they are, and so does every control's place on the box, which is
    // shown as Control::lieOn() says.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The client area's shown size at `zoom`, at least 1 x 1 for a client
    // area that is not empty.
    QSize shownClientSizeAt(double zoom) const;
    QSize shownClientSize() const { return shownClientSizeAt(m_zoom); }
    // The outer size shown at `zoom`: the shown client area and the border.
    QSize shownSizeAt(double zoom) const;

    // Where to ask for the part of the box's container that is in sight
    // (the rest scrolled away), in the container's coordinates; everything
    // unless set. The controls lying on the box keep to the part of the box
    // in sight, as they keep to the whole box while all of it is (see
    // Control.h); containerScrolled() places them again.
    void setContainerPartInSight(std::function<QRect()> partInSight);
    void containerScrolled() { placeAgain(); }
    // The part of the shown client area in sight, in its own coordinates;
    // the whole shown client area while the part in sight holds none of it.
    QRect shownClientPartInSight() const;

    // Where the shown client area lies on the box's container.
    QPoint shownClientPosition() const;

    // Called by a control when it starts lying on the box.
    void addControlLyingOn(Control &control) { m_lyingOn.push_back(&control); }
    // Called by a control lying on the box whose widget is to follow its
    // Visible from the next frame presented on the box, and by one whose
    // widget follows it again.
    void followVisibleFromNextFrame(Control &control);
    void followsVisible(const Control &control);

private:
    using PictureBoxImages::resizeClient;
    void outerSizeChanged() override;
    QSize shownSize() const override { return m_zoom == 1.0 ? Control::shownSize() : shownSizeAt(m_zoom); }
    void placeAgain();

    BorderStyle m_borderStyle;
    double m_zoom = 1.0;
    std::function<QRect()> m_containerPartInSight;
    std::vector<Control *> m_lyingOn;
    // Controls whose widgets wait for the next frame, in the order their
    // Visible changed.
    std::vector<Control *> m_visibleFromNextFrame;
};

} // namespace platform
