#pragma once

#include "raster/ChangedArea.h"
#include "raster/Raster.h"

#include <QPoint>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class DeviceContext;

// Told when pixels of a device context change, so that whoever shows them can
// arrange a repaint. It is called on the first change after the changed
// rectangle was last taken, and then once per `DeviceContext::WritesPerNotice`
// pixel writes while drawing goes on.
class DeviceContextObserver
{
public:
    virtual void pixelsChanged(DeviceContext &context) = 0;

protected:
    ~DeviceContextObserver() = default;
};

// What changed in a device context since it was last taken.
struct DeviceContextChanges
{
    // The bounding rectangle of every change; empty when nothing changed.
    QRect area;
    // Every pixel changed, in the order drawn (a pixel may come more than
    // once), while all changes were single pixels and they numbered at most
    // DeviceContext::PixelsListed; then `pixelsListed` is true. Otherwise
    // empty, and only `area` tells what changed.
    std::vector<QPoint> pixels;
    bool pixelsListed = false;
    // Set by the picture box while `pixelsListed`: every listed change
    // inverted its pixel and toggled it among the box's inverted pixels, so
    // that each pixel as it was before any inverting stays as it was.
    bool onlyInversions = false;
    // Set with `onlyInversions`: for each listed pixel, 1 where its change
    // put it among the inverted pixels and 0 where it took it out.
    std::vector<std::uint8_t> inversionsAdded;
};

// One drawing target: a raster and the bounding rectangle of what changed in
// it since that was last taken, with the changed pixels themselves while a
// few lines drew them (so that a view shown scaled down can update just the
// shown pixels they lie in). This is what an `HDC` handle points to; the
// handle stays valid while its picture box lives and is never released.
class DeviceContext
{
public:
    static constexpr int WritesPerNotice = 4096;
    // The most single pixels listed between two takes: several outlines of
    // the largest view.
    static constexpr std::size_t PixelsListed = std::size_t(1) << 19;

    explicit DeviceContext(raster::Raster raster = {}) : m_raster(std::move(raster)) {}

    DeviceContext(const DeviceContext &) = delete;
    DeviceContext &operator=(const DeviceContext &) = delete;

    raster::Raster &raster() { return m_raster; }
    const raster::Raster &raster() const { return m_raster; }

    // Records that the pixel at (x, y) changed. Callers clip: (x, y) lies
    // inside the raster.
    void markChanged(int x, int y)
    {
        m_changed.add(x, y);
        if (m_pixelsListed)
            listChangedPixel(x, y);
        ++m_changes;
        if (--m_writesUntilNotice == 0)
            notice();
    }

    // Records that each of `pixels` changed, as that many markChanged(x, y)
    // calls would. Callers clip: every pixel lies inside the raster.
    void markChanged(std::span<const QPoint> pixels);

    // Records that `area` changed, and tells the observer at once; the part
    // outside the raster is ignored.
    void markChanged(const QRect &area);

    // Records that `writes` pixel writes changed pixels within `area`; the
    // observer hears of it as with that many markChanged(x, y) calls.
    void markWritten(const QRect &area, int writes);

    // The rectangle changed since the last take, then forgets every change.
    QRect takeChanged();
    // What changed since the last take, then forgets it.
    DeviceContextChanges takeChanges();
    QRect changed() const { return m_changed.rect(); }

    // Counts the changes ever recorded: equal counts mean no pixel changed
    // in between (writes a PixelWriter has not reported yet aside).
    std::uint64_t changeCount() const { return m_changes; }

    void setObserver(DeviceContextObserver *observer) { m_observer = observer; }

private:
    void notice();
    void listChangedPixel(int x, int y)
    {
        if (m_changedPixels.size() < PixelsListed)
            m_changedPixels.emplace_back(x, y);
        else
            stopListingPixels();
    }
    void stopListingPixels();

    raster::Raster m_raster;
    raster::ChangedArea m_changed;
    // The single pixels changed since the last take, while m_pixelsListed.
    std::vector<QPoint> m_changedPixels;
    bool m_pixelsListed = true;
    std::uint64_t m_changes = 0;
    // 1 while nothing changed, so the first change is noticed at once.
    int m_writesUntilNotice = 1;
    DeviceContextObserver *m_observer = nullptr;
};

using HDC = DeviceContext *;

} // namespace platform
