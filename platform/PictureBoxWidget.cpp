/*
 * Shows the images of a picture box in a Qt widget, pixel for pixel, scaled down or magnified,
 * inside an optional sunken border. The widget observes the images: the first change queues one
 * repaint request for the event loop, and drawing that goes on past the present interval without
 * returning there is painted at once. Both ways take the recorded changes, turn them into a region
 * of the widget and have paintEvent draw it. How the client area is shown follows from comparing
 * the widget's size with that of the images, so no zoom is stored here.
 */
#include "PictureBoxWidget.h"

#include "PictureBoxImages.h"
#include "SystemRepaintWatcher.h"
#include "MagnifiedImage.h"
#include "ZoomedImage.h"
#include "raster/ImageConversion.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace platform {

namespace {

// The sunken 3-D border's colours, outer ring then inner ring.
const QColor OuterShadow(160, 160, 160);
const QColor OuterLight(255, 255, 255);
const QColor InnerShadow(105, 105, 105);
const QColor InnerLight(227, 227, 227);

// Whole milliseconds, rounded down: 60 Hz gives 16 and 144 Hz gives 6. Without a screen or a
// usable rate, 60 Hz is assumed.
qint64 frameIntervalMs(const QWidget &widget)
{
    const QScreen *screen = widget.screen();
    const qreal rate = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0;
    return qint64(1000.0 / rate);
}

} // namespace

PictureBoxWidget::PictureBoxWidget(PictureBoxImages &images, int borderWidth, QWidget *parent)
    : QWidget(parent)
    , m_images(images)
    , m_borderWidth(borderWidth)
{
    // paintEvent fills the border and the client area itself, so Qt need not erase first; after a
    // resize, static contents let Qt ask only for the newly exposed parts.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    m_images.setObserver(this);
    // The box lies in this top-level window for its life.
    new SystemRepaintWatcher(
        *window(), [this] { m_images.systemRepaint(QRect(0, 0, m_images.ScaleWidth(), m_images.ScaleHeight())); },
        this);
}

PictureBoxWidget::~PictureBoxWidget()
{
    // The images are held by reference and must outlive the widget, which here stops them from
    // calling an observer that is gone.
    m_images.setObserver(nullptr);
}

// Runs on each reported change, so it does little: one queued call serves every change made before
// the event loop runs again. The timer starts with the first of them, so a short burst is never
// painted synchronously.
void PictureBoxWidget::pixelsChanged(DeviceContext &)
{
    if (!m_repaintRequested) {
        m_repaintRequested = true;
        m_sinceLastPresent.start();
        QMetaObject::invokeMethod(this, &PictureBoxWidget::requestRepaintOfChanges, Qt::QueuedConnection);
        return;
    }
    if (m_sinceLastPresent.elapsed() >= presentInterval().count())
        presentChangesNow();
}

std::chrono::milliseconds PictureBoxWidget::presentInterval() const
{
    return m_presentInterval.value_or(std::chrono::milliseconds(frameIntervalMs(*this)));
}

QSize PictureBoxWidget::shownClientSize() const
{
    // The border counts on both sides; a widget 3 pixels wide with a border of 2 gives 0, not -1.
    return QSize(std::max(0, width() - 2 * m_borderWidth), std::max(0, height() - 2 * m_borderWidth));
}

bool PictureBoxWidget::zoomed() const
{
    return shownClientSize() != QSize(m_images.ScaleWidth(), m_images.ScaleHeight());
}

// One side may keep its size: 800 x 600 shown at 400 x 600 counts as scaled down.
bool PictureBoxWidget::scaledDown() const
{
    const QSize shown = shownClientSize();
    return zoomed() && !shown.isEmpty() && shown.width() <= m_images.ScaleWidth() &&
           shown.height() <= m_images.ScaleHeight();
}

// The whole factor by which both sides grow, or 1 when there is none: 100 x 50 shown at 300 x 150
// gives 3, but at 300 x 140 it gives 1.
int PictureBoxWidget::magnification() const
{
    const int width = m_images.ScaleWidth();
    const QSize shown = shownClientSize();
    if (width == 0 || shown.width() <= width || shown.width() % width != 0)
        return 1;
    const int magnification = shown.width() / width;
    return shown.height() == m_images.ScaleHeight() * magnification ? magnification : 1;
}

QRegion PictureBoxWidget::takeChangesInWidget()
{
    // Taking the changes empties the record, so a caller has to repaint the returned region; it
    // will not be reported again.
    const DeviceContextChanges changes = m_images.takeShownChangesWithPixels();
    QRect changed = changes.area;
    if (changed.isEmpty())
        return {};
    // A hidden widget is painted whole when it is shown again; nothing to ask for.
    if (isVisible() && scaledDown()) {
        // The shown pixels whose blocks the change touches, worked out again.
        return m_scaledDown
            .update(changes, m_images.shown().raster(), m_images.invertedPixels(), shownClientSize())
            .translated(m_borderWidth, m_borderWidth);
    }
    // From here on the changes taken no longer reach the kept scaled-down image, so it is dropped
    // rather than left out of date.
    m_scaledDown.clear();
    if (!isVisible())
        return {};
    if (const int magnification = this->magnification(); magnification > 1) {
        // Each changed pixel is shown as a block.
        changed = QRect(changed.topLeft() * magnification, changed.size() * magnification);
    } else if (zoomed()) {
        // The shown pixels whose blocks the change touches.
        const QSize shown = shownClientSize();
        if (shown.isEmpty())
            return {};
        changed = shownArea(changed, QSize(m_images.ScaleWidth(), m_images.ScaleHeight()), shown);
    }
    // From client to widget coordinates: at magnification 4 with a border of 2, the pixel (3, 2)
    // becomes the 4 x 4 block at (14, 10).
    return changed.translated(m_borderWidth, m_borderWidth);
}

void PictureBoxWidget::requestRepaintOfChanges()
{
    // Cleared first, so that a later change queues a new request.
    m_repaintRequested = false;
    const QRegion changed = takeChangesInWidget();
    if (!changed.isEmpty())
        update(changed);
}

void PictureBoxWidget::presentChangesNow()
{
    if (m_beforePresenting)
        m_beforePresenting();
    const QRegion changed = takeChangesInWidget();
    // Unlike update(), repaint() paints before it returns, which is needed while the drawing code
    // keeps the event loop waiting.
    if (!changed.isEmpty())
        repaint(changed);
    // Restarted after painting, so the time painting took does not count towards the next
    // interval.
    m_sinceLastPresent.restart();
}

void PictureBoxWidget::paintEvent(QPaintEvent *event)
{
    const QPoint clientOrigin(m_borderWidth, m_borderWidth);
    QPainter painter(this);
    if (m_borderWidth > 0)
        drawBorder(painter);
    const raster::Raster &shown = m_images.shown().raster();
    const bool scaled = zoomed();
    const QSize shownSize = scaled ? shownClientSize() : QSize(shown.width(), shown.height());
    const QRect client(clientOrigin, shownSize);
    if (scaled && (shown.isEmpty() || shownSize.isEmpty()))
        return;
    const QImage *scaledDownImage = nullptr;
    if (scaledDown()) {
        // What changed since the changes were last taken is shown too, and
        // repainted later where this paint does not reach.
        if (const QRegion pending = takeChangesInWidget() - event->region(); !pending.isEmpty())
            update(pending);
        scaledDownImage = &m_scaledDown.image(shown, m_images.invertedPixels(), shownSize);
    }
    const int magnification = this->magnification();
    for (const QRect &area : event->region()) {
        // Keeps the images off the border.
        const QRect part = area & client;
        if (part.isEmpty())
            continue;
        const QRect inClient = part.translated(-clientOrigin);
        if (scaledDownImage)
            painter.drawImage(part.topLeft(), *scaledDownImage, inClient);
        else if (magnification > 1)
            painter.drawImage(part.topLeft(), magnifiedImage(shown, magnification, inClient));
        else if (scaled && shownSize.width() <= shown.width() && shownSize.height() <= shown.height())
            painter.drawImage(part.topLeft(), zoomedImage(shown, m_images.invertedPixels(), shownSize, inClient));
        else if (const QRect inRaster = inClient & shown.rect(); !inRaster.isEmpty())
            // Pixel for pixel, also while a resize has made the widget
            // larger than the client area one way and smaller the other, a
            // shown size no zoom gives, until the box is placed again.
            painter.drawImage(part.topLeft(), raster::imageFromRaster(shown, inRaster));
    }
}

// Each ring draws its light edges last, so the top-right and bottom-left corners are light and
// only the top-left one is in shadow.
void PictureBoxWidget::drawBorder(QPainter &painter) const
{
    const int right = width() - 1;
    const int bottom = height() - 1;
    const auto ring = [&](int inset, const QColor &shadow, const QColor &light) {
        painter.fillRect(QRect(QPoint(inset, inset), QPoint(right - inset, inset)), shadow);
        painter.fillRect(QRect(QPoint(inset, inset), QPoint(inset, bottom - inset)), shadow);
        painter.fillRect(QRect(QPoint(inset, bottom - inset), QPoint(right - inset, bottom - inset)), light);
        painter.fillRect(QRect(QPoint(right - inset, inset), QPoint(right - inset, bottom - inset)), light);
    };
    ring(0, OuterShadow, OuterLight);
    if (m_borderWidth > 1)
        ring(1, InnerShadow, InnerLight);
}

} // namespace platform
