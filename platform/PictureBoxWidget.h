#pragma once

#include "platform/DeviceContext.h"
#include "platform/ScaledDownImage.h"

#include <QElapsedTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace platform {

class PictureBoxImages;

// The Qt widget that shows a picture box: an optional sunken border and,
// inside it, the image the box currently shows, pixel for pixel (at a device
// pixel ratio above 1, each pixel becomes a block without smoothing),
// scaled down to the widget's size less the border (see ZoomedImage.h), or
// magnified to it by a whole factor (see MagnifiedImage.h). The scaled-down
// image is kept, and only the shown pixels whose blocks changed are worked
// out again (see ScaledDownImage.h).
//
// Drawing marks what it changed; the widget asks Qt to repaint just that once
// control returns to the event loop. While drawing goes on without returning
// (a long render), the changes are presented at most once per frame interval,
// synchronously, so the picture builds up on screen without any input being
// handled meanwhile. Every repaint shows the images as they are: only a
// system repaint of the window (see SystemRepaintWatcher) resets what was
// drawn straight to the screen, and the images are told of it before Qt
// paints.
class PictureBoxWidget final : public QWidget, private DeviceContextObserver
{
public:
    PictureBoxWidget(PictureBoxImages &images, int borderWidth, QWidget *parent);
    ~PictureBoxWidget() override;

    // How long drawing may go on without returning before what it changed is
    // presented; one frame of the widget's screen unless set.
    void setPresentInterval(std::chrono::milliseconds interval) { m_presentInterval = interval; }
    std::chrono::milliseconds presentInterval() const;
    // Called before the widget presents what drawing changed while the
    // drawing goes on.
    void setBeforePresenting(std::function<void()> beforePresenting) { m_beforePresenting = std::move(beforePresenting); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void pixelsChanged(DeviceContext &context) override;
    void requestRepaintOfChanges();
    void presentChangesNow();
    QRegion takeChangesInWidget();
    // The client area's size as shown: the widget's less its border, smaller
    // than the images while the box is shown scaled down.
    QSize shownClientSize() const;
    bool zoomed() const;
    // The whole factor the client area is shown magnified by; 1 unless it
    // is shown larger than its images.
    int magnification() const;
    // Zoomed to less than actual size, shown from m_scaledDown.
    bool scaledDown() const;
    void drawBorder(QPainter &painter) const;

    PictureBoxImages &m_images;
    const int m_borderWidth;
    bool m_repaintRequested = false;
    QElapsedTimer m_sinceLastPresent;
    std::optional<std::chrono::milliseconds> m_presentInterval;
    std::function<void()> m_beforePresenting;
    // What the box shows while scaled down, updated where its pixels change.
    ScaledDownImage m_scaledDown;
};

} // namespace platform
