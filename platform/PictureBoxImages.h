#pragma once

#include "InvertedPixels.h"
#include "raster/Colour.h"
#include "platform/DeviceContext.h"
#include "raster/DrawMode.h"
#include "raster/Raster.h"

#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// The pixels of a picture box's client area and the rules by which its
// drawing operations change them. Coordinates are client pixels, origin at the
// top-left. There are three images:
//
// - the background: BackColor, with Picture (if any) drawn from the top-left;
// - the persistent image: the drawing target while AutoRedraw is True, and
//   what the control shows then;
// - the screen image: the drawing target while AutoRedraw is False, and what
//   the control shows then.
//
// Setting AutoRedraw from True to False makes the persistent image the
// background and the screen image a copy of it; setting it from False to True
// starts the persistent image afresh from the background. Cls resets the
// current target to the background; assigning Picture replaces the background
// and resets the current target to it. A system repaint of the window (see
// SystemRepaintWatcher) while AutoRedraw is False resets the repainted part
// of the screen image to the background.
class PictureBoxImages
{
public:
    PictureBoxImages(int width, int height, raster::Colour backColor);
    // The same with AutoRedraw and Picture set as given, each image made
    // once: a box that starts with a picture as large as itself holds the
    // picture's pixels and no others.
    PictureBoxImages(int width, int height, raster::Colour backColor, bool autoRedraw,
                     std::optional<raster::Raster> picture);

    PictureBoxImages(const PictureBoxImages &) = delete;
    PictureBoxImages &operator=(const PictureBoxImages &) = delete;

    int ScaleWidth() const { return m_size.width(); }
    int ScaleHeight() const { return m_size.height(); }

    // Changes the client size. Every image keeps its pixels where they still
    // fit; the new parts show the background.
    void resizeClient(int width, int height);

    raster::Colour BackColor() const { return m_backColor; }
    // Rebuilds the background in the new colour and resets the current target to it.
    void setBackColor(raster::Colour colour);

    // Replaces the whole background, including what AutoRedraw left there,
    // and resets the current target to it. std::nullopt is no picture.
    void setPicture(std::optional<raster::Raster> picture);

    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool autoRedraw);

    raster::DrawMode drawMode() const { return m_drawMode; }
    void setDrawMode(raster::DrawMode mode) { m_drawMode = mode; }

    // The device context of the current target.
    HDC hDC() { return &target(); }

    // A one-pixel line from (x1, y1) up to but not including (x2, y2), in the
    // current draw mode and, in CopyPen mode, in `colour`. Each endpoint is
    // rounded to the nearest pixel (halves to even); pixels outside the client
    // area are dropped.
    void Line(float x1, float y1, float x2, float y2, raster::Colour colour);

    // The colour of the client pixel at (x, y) of what the control shows, or
    // -1 outside the client area (no colour has that value).
    std::int32_t Point(std::int64_t x, std::int64_t y) const
    {
        const raster::Raster &shown = this->shown().raster();
        return shown.contains(x, y) ? std::int32_t(shown.pixel(int(x), int(y))) : -1;
    }

    // Resets the current target to the background.
    void Cls();

    // True while the background is plain BackColor: no picture, nothing
    // left by AutoRedraw.
    bool backgroundIsPlain() const { return m_backgroundIsPlain; }

    // Cls for a drawing that empties the current target itself, on threads
    // of its own: while the background is plain, resets no pixel and
    // returns BackColor, with which the caller fills every pixel of the
    // target, and reports that as a change, before anything else draws on
    // or shows it; otherwise runs Cls and returns std::nullopt.
    std::optional<raster::Colour> ClsLeavingFillToCaller();

    // The window system has the window painted afresh, `area` of this box
    // included. While AutoRedraw is False, what was drawn there straight to
    // the screen is lost: that part shows the background again.
    void systemRepaint(const QRect &area);

    raster::Raster background() const;
    // What the control shows: the current target.
    const DeviceContext &shown() const { return m_autoRedraw ? m_persistent : m_screen; }

    // The pixels of what the control shows that a Line in Invert mode left
    // inverted, so that a view scaled down can keep them visible. Drawing
    // through hDC leaves it as it is: the program draws there only into a
    // target just reset. Any reset of a pixel to the background takes it to
    // the background's own.
    const InvertedPixels &invertedPixels() const { return m_inverted; }
    // What the control shows with those pixels inverted back: its pixels as
    // they were before any inverting line was drawn on them.
    raster::Raster shownWithInversionsUndone() const;

    // The rectangle of what the control shows that changed since this was
    // last called.
    QRect takeShownChanges() { return target().takeChanged(); }
    // The same, with the changed pixels themselves while only lines drew,
    // and whether those lines only inverted.
    DeviceContextChanges takeShownChangesWithPixels();

    // Told about every change to what the control shows.
    void setObserver(DeviceContextObserver *observer);

private:
    DeviceContext &target() { return m_autoRedraw ? m_persistent : m_screen; }
    void rebuildBackground();
    // Paints `area` of `image` with the background.
    void paintBackground(raster::Raster &image, const QRect &area) const;
    void resetTarget();

    raster::Colour m_backColor;
    std::optional<raster::Raster> m_picture;
    bool m_autoRedraw = false;
    raster::DrawMode m_drawMode = raster::DrawMode::CopyPen;
    QSize m_size;
    // The background's pixels, except while it is plain BackColor (no
    // picture, nothing left by AutoRedraw): then it holds none and images are
    // filled with the colour instead of copied.
    raster::Raster m_background;
    bool m_backgroundIsPlain = true;
    // Only the current target holds pixels; the other image is empty until
    // AutoRedraw makes it the target.
    DeviceContext m_persistent;
    DeviceContext m_screen;
    DeviceContextObserver *m_observer = nullptr;
    // No line drew in CopyPen mode since the shown changes were last taken
    // with their pixels.
    bool m_onlyInversionsSinceTaken = true;
    // Meanwhile, for each pixel an inverting line changed, whether it was
    // put among the inverted pixels or taken out; at most as many as the
    // target lists.
    std::vector<std::uint8_t> m_inversionsAdded;
    // The inverted pixels of the current target, and those the background
    // took over from the persistent image when AutoRedraw went False.
    InvertedPixels m_inverted;
    InvertedPixels m_backgroundInverted;
    // Where the current target was last reset to the background, so that a
    // Cls with nothing drawn since has nothing to do.
    const DeviceContext *m_cleanTarget = nullptr;
    std::uint64_t m_cleanAt = 0;
};

} // namespace platform
