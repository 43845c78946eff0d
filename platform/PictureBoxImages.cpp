#include "PictureBoxImages.h"

#include "raster/PixelRounding.h"
#include "raster/RasterLine.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform {

namespace {


// Rounds a line endpoint the way the layer realises positions; false when it
// lies beyond any raster (or is not a number), so the line is not drawn.
bool lineEndpoint(float x, float y, QPoint &point)
{
    const auto inRange = [](float v) { return std::isfinite(v) && std::fabs(v) < float(raster::LineCoordinateLimit); };
    if (!inRange(x) || !inRange(y))
        return false;
    point = QPoint(int(raster::roundToPixel(x)), int(raster::roundToPixel(y)));
    return true;
}

} // namespace

PictureBoxImages::PictureBoxImages(int width, int height, raster::Colour backColor)
    : m_backColor(backColor)
    , m_size(std::max(width, 0), std::max(height, 0))
    , m_screen(raster::Raster(width, height, backColor))
{
}

PictureBoxImages::PictureBoxImages(int width, int height, raster::Colour backColor, bool autoRedraw,
                                   std::optional<raster::Raster> picture)
    : m_backColor(backColor)
    , m_picture(std::move(picture))
    , m_autoRedraw(autoRedraw)
    , m_size(std::max(width, 0), std::max(height, 0))
{
    rebuildBackground();
}

void PictureBoxImages::resizeClient(int width, int height)
{
    if (width == ScaleWidth() && height == ScaleHeight())
        return;
    m_size = QSize(std::max(width, 0), std::max(height, 0));
    // New parts show BackColor with the picture; the old pixels stay.
    const auto resized = [&](const raster::Raster &old) {
        raster::Raster image(width, height, m_backColor);
        if (m_picture)
            image.copyFrom(*m_picture);
        image.copyFrom(old);
        return image;
    };
    if (!m_backgroundIsPlain)
        m_background = resized(m_background);
    target().raster() = resized(target().raster());
    m_inverted.keepWithin(QRect(QPoint(0, 0), m_size));
    m_backgroundInverted.keepWithin(QRect(QPoint(0, 0), m_size));
    target().takeChanged();
    target().markChanged(QRect(QPoint(0, 0), m_size));
}

void PictureBoxImages::setBackColor(raster::Colour colour)
{
    m_backColor = colour;
    rebuildBackground();
}

void PictureBoxImages::setPicture(std::optional<raster::Raster> picture)
{
    m_picture = std::move(picture);
    rebuildBackground();
}

void PictureBoxImages::rebuildBackground()
{
    m_backgroundIsPlain = !m_picture;
    m_backgroundInverted.clear();
    if (m_backgroundIsPlain) {
        m_background = raster::Raster();
    } else if (m_picture->width() == ScaleWidth() && m_picture->height() == ScaleHeight()) {
        // The picture covers every pixel: the background shares its pixels.
        m_background = *m_picture;
    } else {
        if (m_background.width() != ScaleWidth() || m_background.height() != ScaleHeight())
            m_background = raster::Raster(ScaleWidth(), ScaleHeight());
        m_background.fill(m_backColor);
        m_background.copyFrom(*m_picture);
    }
    resetTarget();
}

void PictureBoxImages::paintBackground(raster::Raster &image, const QRect &area) const
{
    if (m_backgroundIsPlain)
        image.fillRect(area, m_backColor);
    else
        image.copyFrom(m_background, area, area.topLeft());
}

raster::Raster PictureBoxImages::background() const
{
    raster::Raster image(ScaleWidth(), ScaleHeight());
    paintBackground(image, image.rect());
    return image;
}

void PictureBoxImages::setAutoRedraw(bool autoRedraw)
{
    if (autoRedraw == m_autoRedraw)
        return;
    if (m_autoRedraw) {
        // What was drawn while AutoRedraw was True stays as the background.
        // The persistent image is not shown again before it starts afresh,
        // so its pixels move rather than copy.
        m_background = std::move(m_persistent.raster());
        m_persistent.raster() = raster::Raster();
        m_backgroundIsPlain = false;
        m_screen.raster() = m_background;
        m_backgroundInverted = m_inverted;
    } else {
        m_persistent.raster() = raster::Raster(ScaleWidth(), ScaleHeight());
        paintBackground(m_persistent.raster(), m_persistent.raster().rect());
        m_inverted = m_backgroundInverted;
        m_screen.raster() = raster::Raster();
    }
    target().setObserver(nullptr);
    m_autoRedraw = autoRedraw;
    target().setObserver(m_observer);
    target().markChanged(QRect(QPoint(0, 0), m_size));
    m_cleanTarget = &target();
    m_cleanAt = target().changeCount();
}

// The line's pixels are worked out first, then stored, then toggled in
// the set of inverted pixels, each step in a loop of its own that asks for
// the memory of the pixels ahead: on a large view each pixel of a steep
// line lies on a row of its own, and a loop that waits for each in turn is
// what a click on such a view costs. Each pixel of a line comes once, so
// the order changes nothing. The changes are marked last, so that whoever
// hears of them finds the set up to date.
void PictureBoxImages::Line(float x1, float y1, float x2, float y2, raster::Colour colour)
{
    QPoint from;
    QPoint to;
    if (!lineEndpoint(x1, y1, from) || !lineEndpoint(x2, y2, to))
        return;
    DeviceContext &context = target();
    raster::Raster &raster = context.raster();
    thread_local std::vector<QPoint> linePixels;
    linePixels.clear();
    raster::forEachLinePixel(from, to, raster.rect(), [&](int x, int y) { linePixels.emplace_back(x, y); });
    // A line that misses the raster leaves its pixels shared.
    if (linePixels.empty())
        return;
    raster::Colour *pixels = raster.data();
    const std::ptrdiff_t width = raster.width();
    const auto at = [&](QPoint p) -> raster::Colour & { return pixels[std::ptrdiff_t(p.y()) * width + p.x()]; };
    constexpr std::size_t Ahead = 48;
    const std::size_t count = linePixels.size();
    const bool invert = m_drawMode == raster::DrawMode::Invert;
    const raster::Colour pen = colour & raster::ColourMask;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + Ahead < count)
            __builtin_prefetch(&at(linePixels[i + Ahead]), 1);
        raster::Colour &pixel = at(linePixels[i]);
        pixel = invert ? raster::inverted(pixel) : pen;
    }
    if (invert) {
        // Past the most pixels listed, the target shows only a rectangle
        // changed: the toggles go unrecorded.
        if (m_inversionsAdded.size() + count > DeviceContext::PixelsListed) {
            m_onlyInversionsSinceTaken = false;
            m_inversionsAdded = {};
        }
        m_inverted.toggleEach(linePixels, m_onlyInversionsSinceTaken ? &m_inversionsAdded : nullptr);
    } else {
        m_onlyInversionsSinceTaken = false;
        m_inverted.removeEach(linePixels);
    }
    context.markChanged(linePixels);
}

void PictureBoxImages::Cls()
{
    // Both must match: an equal count on the other context would say nothing about this one.
    if (m_cleanTarget == &target() && m_cleanAt == target().changeCount())
        return;
    resetTarget();
}

std::optional<raster::Colour> PictureBoxImages::ClsLeavingFillToCaller()
{
    if (!m_backgroundIsPlain) {
        Cls();
        return std::nullopt;
    }
    raster::Raster &image = target().raster();
    if (image.width() != ScaleWidth() || image.height() != ScaleHeight())
        image = raster::Raster(ScaleWidth(), ScaleHeight(), m_backColor);
    m_inverted.clear();
    // Clean only once the caller has filled it, which no count here tells.
    m_cleanTarget = nullptr;
    return m_backColor;
}

void PictureBoxImages::resetTarget()
{
    raster::Raster &image = target().raster();
    if (!m_backgroundIsPlain)
        image = m_background;
    else if (image.width() == ScaleWidth() && image.height() == ScaleHeight())
        image.fill(m_backColor); // in place: no new pages to fault in
    else
        image = raster::Raster(ScaleWidth(), ScaleHeight(), m_backColor);
    m_inverted = m_backgroundInverted;
    target().markChanged(QRect(QPoint(0, 0), m_size));
    m_cleanTarget = &target();
    m_cleanAt = target().changeCount();
}

raster::Raster PictureBoxImages::shownWithInversionsUndone() const
{
    raster::Raster pixels = shown().raster();
    m_inverted.forEach([&](QPoint p) {
        if (pixels.contains(p.x(), p.y()))
            pixels.setPixel(p.x(), p.y(), raster::inverted(pixels.pixel(p.x(), p.y())));
    });
    return pixels;
}

void PictureBoxImages::systemRepaint(const QRect &area)
{
    // While AutoRedraw is True the drawing is kept in the persistent image, so a repaint loses
    // nothing and this returns early.
    const QRect part = area & m_screen.raster().rect();
    if (m_autoRedraw || part.isEmpty())
        return;
    paintBackground(m_screen.raster(), part);
    m_inverted.replaceWithin(part, m_backgroundInverted);
    m_screen.markChanged(part);
}

DeviceContextChanges PictureBoxImages::takeShownChangesWithPixels()
{
    DeviceContextChanges changes = target().takeChanges();
    // Only inverting lines changed pixels exactly when each listed pixel
    // has its inversion; any other single-pixel change leaves the two apart.
    changes.onlyInversions = changes.pixelsListed && m_onlyInversionsSinceTaken &&
                             m_inversionsAdded.size() == changes.pixels.size();
    if (changes.onlyInversions)
        changes.inversionsAdded = std::exchange(m_inversionsAdded, {});
    m_inversionsAdded.clear();
    m_onlyInversionsSinceTaken = true;
    return changes;
}

void PictureBoxImages::setObserver(DeviceContextObserver *observer)
{
    m_observer = observer;
    // Only the current target is observed; setAutoRedraw() uses m_observer to move the observer to
    // the next one.
    target().setObserver(observer);
}

} // namespace platform
