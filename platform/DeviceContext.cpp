/*
 * Gathers drawing changes into one bounding rectangle, a change count and, while only single
 * pixels change, a list of those pixels. Marks also run down a shared countdown, which calls the
 * observer when it is used up. Taking the changes empties the record and sets the countdown to 1,
 * so that the next change is noticed at once.
 */
#include "DeviceContext.h"

#include <algorithm>
#include <utility>

namespace platform {

void DeviceContext::markChanged(const QRect &area)
{
    // Spending all that is left of the countdown brings it to exactly zero, so the notice comes at
    // once.
    markWritten(area, m_writesUntilNotice);
}

void DeviceContext::markChanged(std::span<const QPoint> pixels)
{
    if (pixels.empty())
        return;
    for (const QPoint p : pixels)
        m_changed.add(p.x(), p.y());
    if (m_pixelsListed) {
        if (m_changedPixels.size() + pixels.size() <= PixelsListed)
            m_changedPixels.insert(m_changedPixels.end(), pixels.begin(), pixels.end());
        else
            stopListingPixels();
    }
    m_changes += pixels.size();
    // As many single marks would: the first change since the last take is
    // noticed, and then one in every WritesPerNotice.
    m_writesUntilNotice -= int(std::min<std::size_t>(pixels.size(), WritesPerNotice));
    if (m_writesUntilNotice <= 0)
        notice();
}

void DeviceContext::markWritten(const QRect &area, int writes)
{
    const QRect clipped = area & m_raster.rect();
    if (clipped.isEmpty())
        return;
    m_changed.add(clipped);
    stopListingPixels();
    ++m_changes;
    m_writesUntilNotice -= writes;
    if (m_writesUntilNotice <= 0)
        notice();
}

QRect DeviceContext::takeChanged()
{
    return takeChanges().area;
}

DeviceContextChanges DeviceContext::takeChanges()
{
    m_writesUntilNotice = 1;
    DeviceContextChanges changes;
    changes.area = m_changed.take();
    changes.pixelsListed = m_pixelsListed;
    if (m_pixelsListed)
        changes.pixels = std::exchange(m_changedPixels, {});
    m_changedPixels.clear();
    m_pixelsListed = true;
    return changes;
}

void DeviceContext::stopListingPixels()
{
    m_pixelsListed = false;
    m_changedPixels = {};
}

void DeviceContext::notice()
{
    // Restarted before the call: an observer that takes the changes inside it sets the countdown
    // to 1, which must stand.
    m_writesUntilNotice = WritesPerNotice;
    if (m_observer)
        m_observer->pixelsChanged(*this);
}

} // namespace platform
