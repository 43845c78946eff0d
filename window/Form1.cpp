#include "Form1.h"

#include "Form1Definition.h"
#include "drawing/AngleArithmetic.h"
#include "drawing/Kelvane.h"
#include "drawing/Readout.h"
#include "drawing/Render.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "raster/Gdi.h"
#include "raster/PixelRounding.h"

#include <algorithm>
#include <cmath>

namespace app {

using platform::roundToPixel;

Form1::Form1(platform::Raster sourcePicture, SourceBox box)
    : Form1(form1Definition(std::move(sourcePicture), box))
{
}

Form1::Form1(const platform::FormDefinition &definition)
    : m_form(definition)
    , m_controls{m_form.pictureBox("Rot"),    m_form.pictureBox("Store"),   m_form.commandButton("Ren"),
                 m_form.commandButton("Rl"), m_form.commandButton("Rr"), m_form.textBox("Text1")}
{
    m_form.setLoadHandler([this] { Form_Load(); });
    m_controls.Rl.setClickHandler([this] { Rl_Click(); });
    m_controls.Rr.setClickHandler([this] { Rr_Click(); });
    m_controls.Ren.setClickHandler([this] { Ren_Click(); });
}

void Form1::load()
{
    m_form.load();
}

void Form1::show()
{
    m_form.show();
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

    makeRoomForTheView();
}

// A view larger than the definition made room for pushes the source box
// right and the readout down, keeping the definition's distances, and the
// window grows to hold everything. The built-in picture's view fits.
void Form1::makeRoomForTheView()
{
    auto &[Rot, Store, Ren, Rl, Rr, Text1] = m_controls;
    Store.setLeft(std::max(Store.Left(), Rot.Width() + SourceGapRightOfView));
    Text1.setTop(std::max(Text1.Top(), Rot.Height() + ReadoutGapBelowView));
    const QSize defined = m_form.clientSize();
    const int width = int(Store.Left() + Store.Width()) + MarginRightOfSource;
    const int height = int(std::max(Text1.Top() + Text1.Height() + MarginBelowReadout, Store.Top() + Store.Height()));
    m_form.setClientSize(QSize(std::max(defined.width(), width), std::max(defined.height(), height)));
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
    m_controls.Rot.setDrawMode(platform::DrawMode::Invert);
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

} // namespace app
