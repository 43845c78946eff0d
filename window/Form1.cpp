#include "Form1.h"

#include "Form1Definition.h"
#include "ZoomSteps.h"
#include "drawing/AngleArithmetic.h"
#include "drawing/Kelvane.h"
#include "drawing/Readout.h"
#include "drawing/Render.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "platform/Gdi.h"
#include "raster/PixelRounding.h"

#include <algorithm>
#include <cmath>

namespace window {

using raster::roundToPixel;

Form1::Form1(raster::Raster sourcePicture, SourceBox box)
    : Form1(form1Definition(std::move(sourcePicture), box))
{
}

Form1::Form1(const platform::FormDefinition &definition)
    : m_form(definition)
    , m_controls{m_form.pictureBox("Rot"),    m_form.pictureBox("Store"),   m_form.commandButton("Ren"),
                 m_form.commandButton("Rl"), m_form.commandButton("Rr"), m_form.textBox("Text1")}
{
    connectHandlers();
}

Form1::Form1(raster::Raster sourcePicture, SourceBox box, Form1 &replaced)
    : m_form(form1Definition(std::move(sourcePicture), box), replaced.m_form)
    , m_controls{m_form.pictureBox("Rot"),    m_form.pictureBox("Store"),   m_form.commandButton("Ren"),
                 m_form.commandButton("Rl"), m_form.commandButton("Rr"), m_form.textBox("Text1")}
{
    connectHandlers();
}

void Form1::connectHandlers()
{
    m_form.setLoadHandler([this] { Form_Load(); });
    // The frame takes its part of the room: a window at fit fits again, and
    // any other is kept within the screen.
    m_form.setFrameChangeHandler([this] {
        if (m_zoomedToFit)
            zoomToFit();
        else
            layOut();
    });
    m_controls.Rl.setClickHandler([this] { Rl_Click(); });
    m_controls.Rr.setClickHandler([this] { Rr_Click(); });
    m_controls.Ren.setClickHandler([this] { Ren_Click(); });
}

void Form1::load()
{
    m_form.load();
}

// Once shown, the window has its frame, which takes its part of the room.
void Form1::show()
{
    m_form.show();
    if (m_zoomedToFit)
        zoomToFit();
}

void Form1::Form_Load()
{
    auto &[Rot, Store, Ren, Rl, Rr, Text1] = m_controls;

    m_state.Angle = 0;
    m_state.HalfWidth = float(Store.ScaleWidth()) / 2.0f;
    m_state.HalfHeight = float(Store.ScaleHeight()) / 2.0f;

    // The view becomes a square as large as the source box's diagonal, border
    // included: the sum of squares in single precision, the root in double.
    const float sumOfSquares = Store.Height() * Store.Height() + Store.Width() * Store.Width();
    const double Diagonal = std::sqrt(double(sumOfSquares));
    Rot.setTop(0);
    Rot.setLeft(0);
    Rot.setWidth(float(Diagonal));
    Rot.setHeight(float(Diagonal));

    Rot.setVisible(true);
    Ren.setVisible(true);

    // Copy the picture upright into the middle of the view's persistent image.
    const double BlitOffset = Diagonal / 2 - 1;
    platform::BitBlt(Rot.hDC(), int(roundToPixel(BlitOffset - m_state.HalfWidth)),
                     int(roundToPixel(BlitOffset - m_state.HalfHeight)), int(roundToPixel(Store.Width())),
                     int(roundToPixel(Store.Height() - 6)), Store.hDC(), 0, 0, platform::SRCCOPY);

    Rr.setLeft(float(Rot.ScaleWidth()) - Rr.Width());
    Ren.setLeft(float(Rot.ScaleWidth()) / 2.0f - Ren.Width() / 2.0f);
    Ren.setTop(0);

    Text1.setText(drawing::startupReadout(m_state.Angle));

    m_definedSourceLeft = int(Store.Left());
    m_definedReadoutTop = int(Text1.Top());
    m_definedClientSize = m_form.clientSize();
    zoomToFit();
}

// A shown view larger than the definition made room for pushes the source
// box right and the readout down, keeping the definition's distances, and
// the client area grows to hold everything. The built-in picture's view
// fits at actual size.
QSize Form1::clientSizeAt(double zoom) const
{
    auto &[Rot, Store, Ren, Rl, Rr, Text1] = m_controls;
    const QSize view = Rot.shownSizeAt(zoom);
    const QSize source = Store.shownSizeAt(zoom);
    const int sourceLeft = std::max(m_definedSourceLeft, view.width() + SourceGapRightOfView);
    const int readoutTop = std::max(m_definedReadoutTop, view.height() + ReadoutGapBelowView);
    const int width = sourceLeft + source.width() + MarginRightOfSource;
    const int height =
        std::max(readoutTop + int(Text1.Height()) + MarginBelowReadout, int(Store.Top()) + source.height());
    return QSize(std::max(m_definedClientSize.width(), width), std::max(m_definedClientSize.height(), height));
}

void Form1::layOut()
{
    auto &[Rot, Store, Ren, Rl, Rr, Text1] = m_controls;
    Rot.setZoom(m_zoom);
    Store.setZoom(m_zoom);
    Store.setLeft(float(std::max(m_definedSourceLeft, Rot.shownSizeAt(m_zoom).width() + SourceGapRightOfView)));
    Text1.setTop(float(std::max(m_definedReadoutTop, Rot.shownSizeAt(m_zoom).height() + ReadoutGapBelowView)));
    m_form.setClientSize(clientSizeAt(m_zoom));
}

// Below some zoom the client area shrinks no more: the definition's own
// size holds it. Where even that does not fit, the room is taken to be
// that large, so that the picture boxes are scaled only as far as it helps.
double Form1::fittingZoom() const
{
    const QSize room = m_form.roomForClient().expandedTo(clientSizeAt(SmallestZoom));
    const auto fits = [&](double zoom) {
        const QSize client = clientSizeAt(zoom);
        return client.width() <= room.width() && client.height() <= room.height();
    };
    if (fits(LargestZoom))
        return LargestZoom;
    double fitting = SmallestZoom;
    double tooLarge = LargestZoom;
    while (tooLarge - fitting > 1e-6) {
        const double middle = (fitting + tooLarge) / 2;
        (fits(middle) ? fitting : tooLarge) = middle;
    }
    return fitting;
}

void Form1::zoomToFit()
{
    m_zoomedToFit = true;
    m_zoom = fittingZoom();
    layOut();
}

void Form1::setZoom(double zoom)
{
    m_zoomedToFit = false;
    m_zoom = std::clamp(zoom, SmallestZoom, LargestZoom);
    layOut();
}

void Form1::setAngle(std::int64_t angle)
{
    m_state.Angle = angle;
}

// "L": raises the angle by 2, up to 360, moving the outline with it.
void Form1::Rl_Click()
{
    eraseOutline();
    if (m_state.Angle < 360) {
        m_state.Angle = m_state.Angle + 2;
        drawOutline();
    }
}

// "R": lowers the angle by 2, without limit but the int64 one, where it
// stays, moving the outline with it.
void Form1::Rr_Click()
{
    eraseOutline();
    m_state.Angle = drawing::addDegrees(m_state.Angle, -2);
    drawOutline();
}

void Form1::turnLeft(int clicks)
{
    eraseOutline();
    bool lastClickDraws = false;
    bool drawnOnTheWay = false;
    for (int click = 0; click < clicks; ++click) {
        drawnOnTheWay = drawnOnTheWay || lastClickDraws;
        lastClickDraws = m_state.Angle < 360;
        if (lastClickDraws)
            m_state.Angle = m_state.Angle + 2;
    }
    if (lastClickDraws)
        drawOutline();
    else if (drawnOnTheWay)
        // The click that found the stop erased an outline drawn on the way
        // there, and the erasing wrote the readout at the stop.
        m_controls.Text1.setText(drawing::laterReadout(m_state.Angle));
}

void Form1::turnRight(int clicks)
{
    eraseOutline();
    m_state.Angle = drawing::addDegrees(m_state.Angle, -2 * std::int64_t(clicks));
    drawOutline();
}

void Form1::turnTo(std::int64_t angle)
{
    eraseOutline();
    m_state.Angle = angle;
    drawOutline();
}

// Sets invert mode, as every stepping handler does first, so that an outline
// drawn once is erased by a second drawing at the same angle; then erases
// the outline if one is shown.
void Form1::eraseOutline()
{
    m_controls.Rot.setDrawMode(raster::DrawMode::Invert);
    if (m_state.OutlineShown == 1) {
        drawing::Kelvane(m_state, m_controls);
        m_state.OutlineShown = 0;
    }
}

// Draws the outline at the angle, in the invert mode eraseOutline() set.
void Form1::drawOutline()
{
    drawing::Kelvane(m_state, m_controls);
    m_state.OutlineShown = 1;
}

void Form1::Ren_Click()
{
    drawing::Render(m_state, m_controls);
}

} // namespace window
