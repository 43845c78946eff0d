#pragma once

#include "FormDefinition.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include <initializer_list>

class QWidget;

namespace platform {

class PictureBox;

// What every control of a window has: an outer place and size within the
// client area of the control it lies on, in pixels, and whether it is
// shown. A written place or size is realised in whole pixels, halves to the
// even neighbour.
//
// The forms layer's properties keep the names of the properties they model,
// read by that name and written by set and that name: Left() and setLeft(),
// Visible() and setVisible(), ScaleWidth(), AutoRedraw() and setAutoRedraw().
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
    // Sets Visible() at once but leaves the widget as it is until the
    // picture box the control lies on next presents a frame, or until the
    // next setVisible() (at once for a control on no box): a handler that hides a control only while it draws
    // and presents nothing meanwhile then costs no hiding and showing, and
    // every frame it does present shows the control as Visible() says.
    void setVisibleFromNextFrame(bool visible);
    // Shows or hides the widget as Visible() says.
    void showAsVisible();

    // What the control tells its user: the tooltip shown when the pointer
    // rests on it, and the name and description that assistive technologies
    // (screen readers) read for it.
    void setToolTip(const QString &text);
    void setAccessibleName(const QString &name);
    void setAccessibleDescription(const QString &description);

    // Tab and Shift+Tab move the focus through `controls` in this order.
    static void setFocusOrder(std::initializer_list<const Control *> controls);
    // Gives the control the keyboard focus, as the window's first focus.
    void setFocus();

    // The Qt widget that shows the control.
    QWidget *widget() const;

    // Tells the control the picture box it lies on, which places it while
    // the box is shown scaled (see PictureBox::setZoom).
    void lieOn(PictureBox &container);
    // Places the widget again, after the container's shown size changed.
    void placeWidget();
    // Where the control is shown on `shownPart` of the shown client area of
    // the picture box it lies on, in that area's coordinates (see
    // shownGeometry()); its outer place for a control that lies on none.
    QRect shownGeometryOnPart(const QRect &shownPart) const;

protected:
    // `containerOrigin` is where the container's client area starts within
    // the container's widget.
    Control(const ControlDefinition &definition, QPoint containerOrigin);

    // Called once by the subclass with the widget it made; places and shows it.
    void attachWidget(QWidget *widget);

    // Called after the outer size changed, before the widget is resized.
    virtual void outerSizeChanged() {}
    // How large the widget is shown: the outer size unless shown scaled.
    virtual QSize shownSize() const { return m_outer.size(); }

private:
    // Where the widget lies on its container's widget. On a container shown
    // scaled, the control keeps its size and its share of the room the
    // container leaves beside it: a control at the left, the middle or the
    // right edge stays there. Of a container partly scrolled out of sight,
    // that room is the part in sight, so that the control stays in sight.
    QRect shownGeometry() const;

    QPoint m_containerOrigin;
    PictureBox *m_container = nullptr;
    QRect m_outer;
    bool m_visible = true;
    QPointer<QWidget> m_widget;
};

} // namespace platform
