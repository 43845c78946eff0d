#include "DeviceContext.h"

namespace platform {

void DeviceContext::markChanged(const QRect &area)
{
    markWritten(area, m_writesUntilNotice);
}

void DeviceContext::markWritten(const QRect &area, int writes)
{
    const QRect clipped = area & m_raster.rect();
    if (clipped.isEmpty())
        return;
    m_changed.add(clipped);
    ++m_changes;
    m_writesUntilNotice -= writes;
    if (m_writesUntilNotice <= 0)
        notice();
}

QRect DeviceContext::takeChanged()
{
    m_writesUntilNotice = 1;
    return m_changed.take();
}

void DeviceContext::notice()
{
    m_writesUntilNotice = WritesPerNotice;
    if (m_observer)
        m_observer->pixelsChanged(*this);
}

} // namespace platform
