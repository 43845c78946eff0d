/*
 * Gathers the areas written on a raster into one bounding rectangle and notifies an observer after
 * a number of writes. takeChanged() hands the rectangle over and empties it, after which the next
 * write gives notice at once.
 */
#include "DeviceContext.h"

#include <algorithm>

namespace platform {

void DeviceContext::markChanged(const QRect &area)
{
    // Passing the whole remaining count brings it to 0, so notice follows directly.
    markWritten(area, m_writesUntilNotice);
}

void DeviceContext::markWritten(const QRect &area, int writes)
{
    const QRect clipped = area & m_raster.rect();
    if (clipped.isEmpty())
        return;
    m_changedLeft = std::min(m_changedLeft, clipped.left());
    m_changedTop = std::min(m_changedTop, clipped.top());
    m_changedRight = std::max(m_changedRight, clipped.right());
    m_changedBottom = std::max(m_changedBottom, clipped.bottom());
    ++m_changes;
    m_writesUntilNotice -= writes;
    if (m_writesUntilNotice <= 0)
        notice();
}

QRect DeviceContext::changed() const
{
    if (m_changedLeft > m_changedRight)
        return {};
    return QRect(QPoint(m_changedLeft, m_changedTop), QPoint(m_changedRight, m_changedBottom));
}

QRect DeviceContext::takeChanged()
{
    const QRect area = changed();
    m_changedLeft = m_changedTop = INT_MAX;
    m_changedRight = m_changedBottom = INT_MIN;
    m_writesUntilNotice = 1;
    return area;
}

void DeviceContext::notice()
{
    // Reset before the call, so that the 1 set by a takeChanged() within the observer stands.
    m_writesUntilNotice = WritesPerNotice;
    if (m_observer)
        m_observer->pixelsChanged(*this);
}

} // namespace platform
