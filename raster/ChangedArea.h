#pragma once

#include <QRect>

#include <climits>

namespace raster {

// The bounding rectangle of the pixels that changed, gathered a pixel or a
// rectangle at a time; empty until the first. Adding a pixel is four
// compares and no branch, so a drawing loop can add every pixel it sets.
class ChangedArea
{
public:
    void add(int x, int y)
    {
        m_left = x < m_left ? x : m_left;
        m_right = x > m_right ? x : m_right;
        m_top = y < m_top ? y : m_top;
        m_bottom = y > m_bottom ? y : m_bottom;
    }

    void add(const QRect &area)
    {
        if (area.isEmpty())
            return;
        add(area.left(), area.top());
        add(area.right(), area.bottom());
    }

    bool isEmpty() const { return m_left > m_right; }

    QRect rect() const { return isEmpty() ? QRect() : QRect(QPoint(m_left, m_top), QPoint(m_right, m_bottom)); }

    // The rectangle, leaving this empty.
    QRect take()
    {
        const QRect area = rect();
        *this = ChangedArea();
        return area;
    }

private:
    int m_left = INT_MAX;
    int m_top = INT_MAX;
    int m_right = INT_MIN;
    int m_bottom = INT_MIN;
};

} // namespace raster
