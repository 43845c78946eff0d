#pragma once

#include "FormDefinition.h"

#include <QPointer>
#include <QRect>

class QWidget;

namespace platform {

// What every control of a window has: an outer place and size within the
// client area of the control it lies on, in pixels (the containers' ScaleMode
// is 3), and whether it is shown. A written place or size is realised in
// whole pixels, halves to the even neighbour.
class Control
{
public:
    virtual ~Control();

    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    float Left() const { return float(m_outer.x()); }
    float Top() const { return float(m_outer.y()); }
    float Width() const { return float(m_outer.width()); }
    float Height() const { return float(m_outer.height()); }
    void setLeft(float left);
    void setTop(float top);
    void setWidth(float width);
    void setHeight(float height);

    bool Visible() const { return m_visible; }
    void setVisible(bool visible);

    // The Qt widget that shows the control.
    QWidget *widget() const;

protected:
    // `containerOrigin` is where the container's client area starts within
    // the container's widget.
    Control(const ControlDefinition &definition, QPoint containerOrigin);

    // Called once by the subclass with the widget it made; places and shows it.
    void attachWidget(QWidget *widget);

    // Called after the outer size changed, before the widget is resized.
    virtual void outerSizeChanged() {}

private:
    void placeWidget();

    QPoint m_containerOrigin;
    QRect m_outer;
    bool m_visible = true;
    QPointer<QWidget> m_widget;
};

} // namespace platform
