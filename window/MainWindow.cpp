#include "MainWindow.h"

#include "MainWindowDefinition.h"
#include "ZoomSteps.h"
#include "drawing/AngleArithmetic.h"
#include "Outline.h"
#include "RenderClick.h"
#include "drawing/Readout.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "platform/Gdi.h"
#include "platform/TextBox.h"
#include "raster/PixelRounding.h"
#include "threads/WorkerPool.h"

#include <QRegion>

#include <algorithm>
#include <cmath>

namespace window {

using raster::roundToPixel;

namespace {

// Makes the window's controls in the definition's order.
MainWindowControls addControls(platform::Form &form, const MainWindowDefinition &definition)
{
    platform::TextBox &angleReadout = form.add<platform::TextBox>(definition.angleReadout);
    platform::PictureBox &view = form.add<platform::PictureBox>(definition.view);
    platform::CommandButton &renderButton = form.add<platform::CommandButton>(definition.renderButton, &view);
    platform::CommandButton &turnLeftButton = form.add<platform::CommandButton>(definition.turnLeftButton, &view);
    platform::CommandButton &turnRightButton = form.add<platform::CommandButton>(definition.turnRightButton, &view);
    platform::PictureBox &sourceBox = form.add<platform::PictureBox>(definition.sourceBox);
    return {view, sourceBox, renderButton, turnLeftButton, turnRightButton, angleReadout};
}

} // namespace

MainWindow::MainWindow(raster::Raster sourcePicture, SourceBox box)
    : MainWindow(mainWindowDefinition(std::move(sourcePicture), box))
{
}

MainWindow::MainWindow(const MainWindowDefinition &definition)
    : m_form(definition.form)
    , m_controls(addControls(m_form, definition))
{
    connectHandlers();
}

MainWindow::MainWindow(raster::Raster sourcePicture, SourceBox box, platform::Form &replaced)
    : MainWindow(mainWindowDefinition(std::move(sourcePicture), box), replaced)
{
}

MainWindow::MainWindow(const MainWindowDefinition &definition, platform::Form &replaced)
    : m_form(definition.form, replaced)
    , m_controls(addControls(m_form, definition))
{
    connectHandlers();
}

void MainWindow::connectHandlers()
{
    m_form.setLoadHandler([this] { onLoad(); });
    // The frame takes its part of the room: a window at fit fits again, and
    // any other is kept within the screen, until the user sizes it.
    m_form.setFrameChangeHandler([this] {
        if (m_sizedByUser)
            return;
        if (m_zoomedToFit)
            fitForOpening();
        else
            layOut(platform::Form::WindowSizing::FollowsClient);
    });
    m_form.setUserResizeHandler([this] {
        m_sizedByUser = true;
        followWindow();
        if (m_sizedByUserHandler)
            m_sizedByUserHandler();
    });
    m_form.setZoomWheelHandler([this](int turn, QPoint inClient, QPoint onScreen) {
        // A notch is 120 eighths of a degree; finer wheels add up to one.
        m_wheelTurn += turn;
        const int notches = m_wheelTurn / 120;
        m_wheelTurn -= notches * 120;
        if (notches != 0)
            zoomAbout(notches, inClient, onScreen);
    });
    m_controls.turnLeftButton.setClickHandler([this] { onTurnLeftClicked(); });
    m_controls.turnRightButton.setClickHandler([this] { onTurnRightClicked(); });
    m_controls.renderButton.setClickHandler([this] { onRenderClicked(); });
}

void MainWindow::load()
{
    m_form.load();
}

// Once shown, the window has its frame, which takes its part of the room.
void MainWindow::show()
{
    m_form.show();
    if (m_zoomedToFit)
        fitForOpening();
}

void MainWindow::onLoad()
{
    platform::PictureBox &view = m_controls.view;
    platform::PictureBox &sourceBox = m_controls.sourceBox;
    platform::CommandButton &renderButton = m_controls.renderButton;
    platform::CommandButton &turnRightButton = m_controls.turnRightButton;
    platform::TextBox &angleReadout = m_controls.angleReadout;

    m_state.angle = 0;
    m_state.halfWidth = float(sourceBox.ScaleWidth()) / 2.0f;
    m_state.halfHeight = float(sourceBox.ScaleHeight()) / 2.0f;

    // The view becomes a square as large as the source box's diagonal, border
    // included: the sum of squares in single precision, the root in double.
    const float sumOfSquares = sourceBox.Height() * sourceBox.Height() + sourceBox.Width() * sourceBox.Width();
    const double diagonal = std::sqrt(double(sumOfSquares));
    view.setTop(0);
    view.setLeft(0);
    view.setWidth(float(diagonal));
    view.setHeight(float(diagonal));

    view.setVisible(true);
    renderButton.setVisible(true);

    // Copy the picture upright into the middle of the view's persistent image:
    // as wide as the source box's outer width and 6 pixels less tall than
    // its outer height (137 x 99 for the built-in picture's 137 x 105 box),
    // so that the bottom row of its client area, where the box shows its
    // background below the picture, is left out.
    const double blitOffset = diagonal / 2 - 1;
    platform::BitBlt(view.hDC(), int(roundToPixel(blitOffset - m_state.halfWidth)),
                     int(roundToPixel(blitOffset - m_state.halfHeight)), int(roundToPixel(sourceBox.Width())),
                     int(roundToPixel(sourceBox.Height() - 6)), sourceBox.hDC(), 0, 0, platform::SRCCOPY);

    turnRightButton.setLeft(float(view.ScaleWidth()) - turnRightButton.Width());
    renderButton.setLeft(float(view.ScaleWidth()) / 2.0f - renderButton.Width() / 2.0f);
    renderButton.setTop(0);

    angleReadout.setText(drawing::startupReadout(m_state.angle));

    m_definedSourceLeft = int(sourceBox.Left());
    m_definedReadoutTop = int(angleReadout.Top());
    m_definedClientSize = m_form.clientSize();
    m_form.keepInSight(view);
    if (const std::optional<int> magnification = openingMagnification()) {
        m_zoomedToFit = false;
        m_zoom = *magnification;
        layOut(platform::Form::WindowSizing::FollowsClient);
    } else {
        fitForOpening();
    }
}

// A shown view larger than the definition made room for pushes the source
// box right and the readout down, keeping the definition's distances, and
// the client area grows to hold everything. The built-in picture's view
// fits at actual size.
QSize MainWindow::clientSizeAt(double zoom) const
{
    platform::PictureBox &view = m_controls.view;
    platform::PictureBox &sourceBox = m_controls.sourceBox;
    platform::TextBox &angleReadout = m_controls.angleReadout;
    const QSize shownView = view.shownSizeAt(zoom);
    const QSize source = sourceBox.shownSizeAt(zoom);
    const int sourceLeft = std::max(m_definedSourceLeft, shownView.width() + SourceGapRightOfView);
    const int readoutTop = std::max(m_definedReadoutTop, shownView.height() + ReadoutGapBelowView);
    const int width = sourceLeft + source.width() + MarginRightOfSource;
    const int height =
        std::max(readoutTop + int(angleReadout.Height()) + MarginBelowReadout, int(sourceBox.Top()) + source.height());
    return QSize(std::max(m_definedClientSize.width(), width), std::max(m_definedClientSize.height(), height));
}

void MainWindow::layOut(platform::Form::WindowSizing sizing)
{
    platform::PictureBox &view = m_controls.view;
    platform::PictureBox &sourceBox = m_controls.sourceBox;
    platform::TextBox &angleReadout = m_controls.angleReadout;
    view.setZoom(m_zoom);
    sourceBox.setZoom(m_zoom);
    sourceBox.setLeft(float(std::max(m_definedSourceLeft, view.shownSizeAt(m_zoom).width() + SourceGapRightOfView)));
    angleReadout.setTop(float(std::max(m_definedReadoutTop, view.shownSizeAt(m_zoom).height() + ReadoutGapBelowView)));
    m_form.setClientSize(clientSizeAt(m_zoom), sizing);
}

// Below some zoom the client area shrinks no more: the definition's own
// size holds it. Where even that does not fit, the room is taken to be
// that large, so that the picture boxes are scaled only as far as it helps.
double MainWindow::fittingZoomIn(QSize room) const
{
    room = room.expandedTo(clientSizeAt(SmallestZoom));
    const auto fits = [&](double zoom) {
        const QSize client = clientSizeAt(zoom);
        return client.width() <= room.width() && client.height() <= room.height();
    };
    if (fits(ActualSize))
        return ActualSize;
    double fitting = SmallestZoom;
    double tooLarge = ActualSize;
    while (tooLarge - fitting > 1e-6) {
        const double middle = (fitting + tooLarge) / 2;
        (fits(middle) ? fitting : tooLarge) = middle;
    }
    return fitting;
}

bool MainWindow::fitsAtActualSize() const
{
    return fittingZoomIn(m_form.roomForClient()) >= ActualSize;
}

void MainWindow::fitForOpening()
{
    m_zoomedToFit = true;
    QSize room = m_form.roomForClient();
    if (m_openingRoom && !m_form.sizedByWindowSystem())
        room = room.boundedTo(*m_openingRoom);
    m_zoom = fitsAtActualSize() ? ActualSize : fittingZoomIn(room);
    layOut(platform::Form::WindowSizing::FollowsClient);
}

QSize MainWindow::roomInWindow() const
{
    return m_form.windowRoom().boundedTo(m_form.roomForClient());
}

// A form shown at actual size keeps its size; any other picture is fitted
// to the window's new client area, the window keeping the size it was given.
void MainWindow::followWindow()
{
    if (!m_zoomedToFit || fitsAtActualSize())
        return;
    m_zoom = fittingZoomIn(roomInWindow());
    layOut(platform::Form::WindowSizing::Kept);
}

void MainWindow::zoomToFit()
{
    m_zoomedToFit = true;
    m_zoom = fitsAtActualSize() ? ActualSize : fittingZoomIn(roomInWindow());
    layOut(platform::Form::WindowSizing::FollowsClient);
}

void MainWindow::setZoom(double zoom)
{
    m_zoomedToFit = false;
    m_zoom = std::clamp(zoom, SmallestZoom, LargestZoom);
    if (m_zoom > ActualSize)
        m_zoom = std::round(m_zoom);
    layOut(platform::Form::WindowSizing::GrowsToClient);
}

// The view's pixel under the pointer, as a point of the view's pixels,
// is shown after the zoom where the pointer is.
void MainWindow::zoomAbout(int turn, QPoint inClient, QPoint onScreen)
{
    double zoom = m_zoom;
    for (int notch = 0; notch < std::abs(turn); ++notch)
        zoom = turn > 0 ? zoomedIn(zoom) : zoomedOut(zoom);
    if (zoom == m_zoom)
        return;
    platform::PictureBox &view = m_controls.view;
    const QSize shownBefore = view.shownClientSize();
    const QPoint viewOrigin = view.shownClientPosition();
    const QPointF inView = QPointF(inClient - viewOrigin) + QPointF(0.5, 0.5);
    const QPointF inPixels(inView.x() * view.ScaleWidth() / std::max(1, shownBefore.width()),
                           inView.y() * view.ScaleHeight() / std::max(1, shownBefore.height()));
    m_zoomedToFit = false;
    m_zoom = zoom;
    layOut(platform::Form::WindowSizing::Kept);
    const QSize shownAfter = view.shownClientSize();
    const QPointF shownAt(inPixels.x() * shownAfter.width() / std::max(1, view.ScaleWidth()),
                          inPixels.y() * shownAfter.height() / std::max(1, view.ScaleHeight()));
    m_form.scrollClientPointTo(viewOrigin + QPoint(int(std::floor(shownAt.x())), int(std::floor(shownAt.y()))),
                               onScreen);
}

// The buttons as they lie on the whole view shown at `magnification`.
double MainWindow::buttonsCoverAt(int magnification) const
{
    const platform::PictureBox &view = m_controls.view;
    const QRect shownView(0, 0, view.ScaleWidth() * magnification, view.ScaleHeight() * magnification);
    if (shownView.isEmpty())
        return 1.0;
    QRegion covered;
    for (const platform::CommandButton *button :
         {&m_controls.turnLeftButton, &m_controls.renderButton, &m_controls.turnRightButton})
        covered += button->shownGeometryOnPart(shownView).intersected(shownView);
    double area = 0;
    for (const QRect &part : covered)
        area += double(part.width()) * part.height();
    return area / (double(shownView.width()) * shownView.height());
}

std::optional<int> MainWindow::openingMagnification() const
{
    if (buttonsCoverAt(1) <= 0.5)
        return std::nullopt;
    for (int magnification = 2; magnification < int(LargestZoom); ++magnification)
        if (buttonsCoverAt(magnification) <= 0.25)
            return magnification;
    return int(LargestZoom);
}

void MainWindow::setAngle(std::int64_t angle)
{
    m_state.angle = angle;
}

// "L": raises the angle by 2, up to 360, moving the outline with it.
void MainWindow::onTurnLeftClicked()
{
    eraseOutline();
    if (m_state.angle < 360) {
        m_state.angle = m_state.angle + 2;
        drawOutline();
    }
}

// "R": lowers the angle by 2, without limit but the int64 one, where it
// stays, moving the outline with it.
void MainWindow::onTurnRightClicked()
{
    eraseOutline();
    m_state.angle = drawing::addDegrees(m_state.angle, -2);
    drawOutline();
}

void MainWindow::turnLeft(int clicks)
{
    eraseOutline();
    bool lastClickDraws = false;
    bool drawnOnTheWay = false;
    for (int click = 0; click < clicks; ++click) {
        drawnOnTheWay = drawnOnTheWay || lastClickDraws;
        lastClickDraws = m_state.angle < 360;
        if (lastClickDraws)
            m_state.angle = m_state.angle + 2;
    }
    if (lastClickDraws)
        drawOutline();
    else if (drawnOnTheWay)
        // The click that found the stop erased an outline drawn on the way
        // there, and the erasing wrote the readout at the stop.
        m_controls.angleReadout.setText(drawing::laterReadout(m_state.angle));
}

void MainWindow::turnRight(int clicks)
{
    eraseOutline();
    m_state.angle = drawing::addDegrees(m_state.angle, -2 * std::int64_t(clicks));
    drawOutline();
}

void MainWindow::turnTo(std::int64_t angle)
{
    eraseOutline();
    m_state.angle = angle;
    drawOutline();
}

// Sets invert mode, as every stepping handler does first, so that an outline
// drawn once is erased by a second drawing at the same angle; then erases
// the outline if one is shown.
void MainWindow::eraseOutline()
{
    m_controls.view.setDrawMode(raster::DrawMode::Invert);
    if (m_state.outlineOnView) {
        window::drawOutline(m_state, m_controls);
        m_state.outlineOnView = false;
    }
}

// Draws the outline at the angle, in the invert mode eraseOutline() set.
void MainWindow::drawOutline()
{
    window::drawOutline(m_state, m_controls);
    m_state.outlineOnView = true;
}

std::optional<drawing::ViewState> MainWindow::stateAtRender() const
{
    if (!m_renderedAngle)
        return std::nullopt;
    drawing::ViewState atRender = m_state;
    atRender.angle = *m_renderedAngle;
    return atRender;
}

std::optional<raster::Raster> MainWindow::renderedPixels() const
{
    const std::optional<drawing::ViewState> atRender = stateAtRender();
    if (!atRender)
        return std::nullopt;
    return renderedView(*atRender, m_controls, m_renderPool ? *m_renderPool : threads::WorkerPool::shared());
}

void MainWindow::onRenderClicked()
{
    renderClick(m_state, m_controls, m_renderPool ? *m_renderPool : threads::WorkerPool::shared());
    m_renderedAngle = m_state.angle;
}

} // namespace window
