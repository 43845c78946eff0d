#include "PictureBoxImages.h"

#include "RasterLine.h"
#include "WholePixels.h"

#include <cassert>
#include <cmath>

namespace platform {

namespace {

// Paints `background` with the colour, then the picture from the top-left.
void composeBackground(Raster &background, Colour backColor, const std::optional<Raster> &picture)
{
    background.fill(backColor);
    if (picture)
        background.copyFrom(*picture);
}

// Rounds a line endpoint the way the layer realises positions; false when it
// lies beyond any raster (or is not a number), so the line is not drawn.
bool lineEndpoint(float x, float y, QPoint &point)
{
    const auto inRange = [](float v) { return std::isfinite(v) && std::fabs(v) < float(LineCoordinateLimit); };
    if (!inRange(x) || !inRange(y))
        return false;
    point = QPoint(int(realiseWholePixels(x)), int(realiseWholePixels(y)));
    return true;
}

} // namespace

PictureBoxImages::PictureBoxImages(int width, int height, Colour backColor)
    : m_backColor(backColor)
    , m_background(width, height, backColor)
    , m_persistent(m_background)
    , m_screen(m_background)
{
}

void PictureBoxImages::resizeClient(int width, int height)
{
    if (width == ScaleWidth() && height == ScaleHeight())
        return;
    const auto resized = [&](const Raster &old) {
        Raster image(width, height);
        composeBackground(image, m_backColor, m_picture);
        image.copyFrom(old);
        return image;
    };
    m_background = resized(m_background);
    m_persistent.raster() = resized(m_persistent.raster());
    m_screen.raster() = resized(m_screen.raster());
    m_persistent.takeChanged();
    m_screen.takeChanged();
    target().markChanged(m_background.rect());
}

void PictureBoxImages::setBackColor(Colour colour)
{
    m_backColor = colour;
    rebuildBackground();
}

void PictureBoxImages::setPicture(std::optional<Raster> picture)
{
    m_picture = std::move(picture);
    rebuildBackground();
}

void PictureBoxImages::rebuildBackground()
{
    composeBackground(m_background, m_backColor, m_picture);
    resetTarget();
}

void PictureBoxImages::setAutoRedraw(bool autoRedraw)
{
    if (autoRedraw == m_autoRedraw)
        return;
    if (m_autoRedraw) {
        // What was drawn while AutoRedraw was True stays as the background.
        m_background = m_persistent.raster();
        m_screen.raster() = m_background;
    } else {
        m_persistent.raster() = m_background;
    }
    target().setObserver(nullptr);
    m_autoRedraw = autoRedraw;
    target().setObserver(m_observer);
    target().markChanged(m_background.rect());
}

void PictureBoxImages::setDrawWidth(int width)
{
    assert(width == 1);
    m_drawWidth = width;
}

void PictureBoxImages::applyDrawMode(Raster &raster, int x, int y, Colour colour) const
{
    switch (m_drawMode) {
    case DrawMode::Invert:
        raster.setPixel(x, y, inverted(raster.pixel(x, y)));
        break;
    case DrawMode::CopyPen:
        raster.setPixel(x, y, colour & ColourMask);
        break;
    }
}

void PictureBoxImages::Line(float x1, float y1, float x2, float y2, Colour colour)
{
    QPoint from;
    QPoint to;
    if (!lineEndpoint(x1, y1, from) || !lineEndpoint(x2, y2, to))
        return;
    DeviceContext &context = target();
    Raster &raster = context.raster();
    forEachLinePixel(from, to, raster.rect(), [&](int x, int y) {
        applyDrawMode(raster, x, y, colour);
        context.markChanged(x, y);
    });
}

void PictureBoxImages::Cls()
{
    resetTarget();
}

void PictureBoxImages::resetTarget()
{
    target().raster() = m_background;
    target().markChanged(m_background.rect());
}

void PictureBoxImages::systemRepaint(const QRect &area)
{
    if (m_autoRedraw)
        return;
    const QRect clipped = area & m_background.rect();
    m_screen.raster().copyFrom(m_background, clipped, clipped.topLeft());
}

void PictureBoxImages::setObserver(DeviceContextObserver *observer)
{
    m_observer = observer;
    target().setObserver(observer);
}

} // namespace platform
