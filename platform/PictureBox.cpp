/*
 * Ties a picture box's images to the widget that shows them and works out how large they appear.
 * The client size is the outer size less the border; zoom scales only what is shown. A change of
 * size, zoom or the part in sight places the controls lying on the box again, and controls waiting
 * to follow their Visible are shown just before the next frame.
 */
#include "PictureBox.h"

#include "PictureBoxWidget.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

int clientExtent(int outer, BorderStyle style)
{
    return std::max(0, outer - 2 * borderWidthOf(style));
}

} // namespace

PictureBox::PictureBox(const ControlDefinition &definition, QWidget *container, QPoint containerOrigin)
    : PictureBoxImages(clientExtent(definition.width, definition.borderStyle),
                       clientExtent(definition.height, definition.borderStyle), definition.backColor,
                       definition.autoRedraw, definition.picture)
    , Control(definition, containerOrigin)
    , m_borderStyle(definition.borderStyle)
{
    auto *shower = new PictureBoxWidget(*this, borderWidth(), container);
    // A frame presented while a handler draws shows the controls lying on
    // the box as their Visible says.
    shower->setBeforePresenting([this] {
        // The list is emptied before the loop, so a control added meanwhile waits for the next
        // frame and does not disturb the iteration.
        for (Control *control : std::exchange(m_visibleFromNextFrame, {}))
            control->showAsVisible();
    });
    attachWidget(shower);
}

int PictureBox::borderWidth() const
{
    return borderWidthOf(m_borderStyle);
}

std::chrono::milliseconds PictureBox::presentInterval() const
{
    const auto *shower = dynamic_cast<const PictureBoxWidget *>(widget());
    return shower ? shower->presentInterval() : std::chrono::milliseconds(16);
}

void PictureBox::outerSizeChanged()
{
    const int border = 2 * borderWidth();
    resizeClient(std::max(0, int(Width()) - border), std::max(0, int(Height()) - border));
    placeAgain();
}

void PictureBox::setZoom(double zoom)
{
    // Rounded before the comparison, so 2.2 on a box already at 2 changes nothing; 1.4 becomes 1
    // and 2.5 becomes 3.
    zoom = std::clamp(zoom, 0.0, double(LargestMagnification));
    if (zoom > 1.0)
        zoom = double(std::lround(zoom));
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    placeWidget();
    placeAgain();
    if (QWidget *shower = widget())
        shower->update();
}

QSize PictureBox::shownClientSizeAt(double zoom) const
{
    if (zoom >= 1.0) {
        const int magnification = int(std::lround(std::min(zoom, double(LargestMagnification))));
        return QSize(ScaleWidth() * magnification, ScaleHeight() * magnification);
    }
    // A length of 1 at zoom 0.25 rounds to 0 but is shown as 1. Zero is handled apart, as
    // std::clamp requires its upper bound not to be below the lower one.
    const auto shown = [zoom](int length) {
        return length == 0 ? 0 : std::clamp(int(std::lround(length * zoom)), 1, length);
    };
    return QSize(shown(ScaleWidth()), shown(ScaleHeight()));
}

QSize PictureBox::shownSizeAt(double zoom) const
{
    // The border is not magnified: a client 96 wide at zoom 2 with a 2-pixel border takes 196.
    const int border = 2 * borderWidth();
    return shownClientSizeAt(zoom) + QSize(border, border);
}

void PictureBox::setContainerPartInSight(std::function<QRect()> partInSight)
{
    m_containerPartInSight = std::move(partInSight);
    placeAgain();
}

QRect PictureBox::shownClientPartInSight() const
{
    const QRect shownClient(QPoint(0, 0), shownClientSize());
    const QWidget *shower = widget();
    if (!m_containerPartInSight || !shower)
        return shownClient;
    // From the container's coordinates to the shown client's: with the widget at (-100, 0) and the
    // client origin at (2, 2), a part starting at (0, 0) starts at (98, -2) before clipping.
    const QRect inSight =
        m_containerPartInSight().translated(-shower->pos() - clientOrigin()).intersected(shownClient);
    return inSight.isEmpty() ? shownClient : inSight;
}

QPoint PictureBox::shownClientPosition() const
{
    return (widget() ? widget()->pos() : QPoint(int(Left()), int(Top()))) + clientOrigin();
}

void PictureBox::followVisibleFromNextFrame(Control &control)
{
    // Added once however often asked; the pointer is not owned and must stay valid until the frame
    // or followsVisible() drops it.
    if (std::find(m_visibleFromNextFrame.begin(), m_visibleFromNextFrame.end(), &control) == m_visibleFromNextFrame.end())
        m_visibleFromNextFrame.push_back(&control);
}

void PictureBox::followsVisible(const Control &control)
{
    std::erase(m_visibleFromNextFrame, &control);
}

// The controls lying on the box keep their share of its room.
void PictureBox::placeAgain()
{
    for (Control *control : m_lyingOn)
        control->placeWidget();
}

} // namespace platform
