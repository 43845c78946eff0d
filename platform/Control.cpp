#include "Control.h"

#include "PictureBox.h"
#include "raster/PixelRounding.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

int realisedPosition(float pixels)
{
    return int(raster::roundToPixel(pixels));
}

int realisedSize(float pixels)
{
    return std::max(0, int(raster::roundToPixel(pixels)));
}

// A place in the room `room` beside a control, as the same share of
// `shownRoom`; the place itself while the two are equal. A control larger
// than its container has a room below 0, and its place the same share of
// it: one at the right edge lies at the room, one in the middle at half.
int shareOfRoom(int place, int room, int shownRoom)
{
    if (room == shownRoom || room == 0)
        return place;
    return std::clamp(int(std::lround(double(place) * shownRoom / room)), 0, std::max(shownRoom, 0));
}

} // namespace

Control::Control(const ControlDefinition &definition, QPoint containerOrigin)
    : m_containerOrigin(containerOrigin)
    , m_outer(definition.left, definition.top, std::max(0, definition.width), std::max(0, definition.height))
    , m_visible(definition.visible)
{
}

Control::~Control()
{
    // The widget is normally deleted with its window first; a control made on
    // its own takes its widget with it.
    delete m_widget.data();
}

QWidget *Control::widget() const
{
    return m_widget;
}

void Control::setToolTip(const QString &text)
{
    m_widget->setToolTip(text);
}

void Control::setAccessibleName(const QString &name)
{
    m_widget->setAccessibleName(name);
}

void Control::setAccessibleDescription(const QString &description)
{
    m_widget->setAccessibleDescription(description);
}

void Control::setFocusOrder(std::initializer_list<const Control *> controls)
{
    const Control *previous = nullptr;
    // Links neighbours pair by pair: A, B, C gives A to B, then B to C. Fewer than two controls
    // change nothing.
    for (const Control *control : controls) {
        if (previous)
            QWidget::setTabOrder(previous->widget(), control->widget());
        previous = control;
    }
}

void Control::setFocus()
{
    m_widget->setFocus(Qt::OtherFocusReason);
}

void Control::attachWidget(QWidget *widget)
{
    m_widget = widget;
    placeWidget();
    m_widget->setVisible(m_visible);
}

void Control::setLeft(float left)
{
    // moveLeft() keeps the width; QRect::setLeft() would hold the right edge and change it.
    m_outer.moveLeft(realisedPosition(left));
    placeWidget();
}

void Control::setTop(float top)
{
    m_outer.moveTop(realisedPosition(top));
    placeWidget();
}

void Control::setWidth(float width)
{
    m_outer.setWidth(realisedSize(width));
    outerSizeChanged();
    placeWidget();
}

void Control::setHeight(float height)
{
    m_outer.setHeight(realisedSize(height));
    outerSizeChanged();
    placeWidget();
}

void Control::setVisible(bool visible)
{
    m_visible = visible;
    if (m_container)
        m_container->followsVisible(*this);
    if (m_widget)
        m_widget->setVisible(visible);
}

void Control::setVisibleFromNextFrame(bool visible)
{
    m_visible = visible;
    // A control on no picture box has no frame to wait for.
    if (m_container)
        m_container->followVisibleFromNextFrame(*this);
    else
        showAsVisible();
}

void Control::showAsVisible()
{
    if (m_widget && m_widget->isHidden() == m_visible)
        m_widget->setVisible(m_visible);
}

void Control::lieOn(PictureBox &container)
{
    m_container = &container;
    container.addControlLyingOn(*this);
    placeWidget();
}

QRect Control::shownGeometryOnPart(const QRect &shownPart) const
{
    const QSize size = shownSize();
    if (!m_container)
        return QRect(m_outer.topLeft(), size);
    const QPoint at = m_outer.topLeft();
    return QRect(shownPart.topLeft() +
                     QPoint(shareOfRoom(at.x(), m_container->ScaleWidth() - m_outer.width(),
                                        shownPart.width() - size.width()),
                            shareOfRoom(at.y(), m_container->ScaleHeight() - m_outer.height(),
                                        shownPart.height() - size.height())),
                 size);
}

QRect Control::shownGeometry() const
{
    const QRect onPart = m_container ? shownGeometryOnPart(m_container->shownClientPartInSight())
                                     : shownGeometryOnPart(QRect());
    return onPart.translated(m_containerOrigin);
}

void Control::placeWidget()
{
    if (m_widget)
        m_widget->setGeometry(shownGeometry());
}

} // namespace platform
