/*
 * Keeps the program's window and puts a new Form1 in its place whenever a picture is opened or
 * pasted. A file or the clipboard's bytes go to the decoder, either waited for or in the
 * background, and the result goes to take() or takePasted(), which report a failure or call
 * replaceWindow(). m_opening holds the background decode under way; a further open or paste
 * destroys it, so its callback is not called. The window's own open and paste commands are put off
 * through zero timers, because they may end in that window's destruction.
 */
#include "PictureSession.h"

#include "AboutText.h"
#include "CommandKeys.h"
#include "ControlDescriptions.h"
#include "ProgramIcon.h"
#include "decoder/DecodedPicture.h"
#include "decoder/DecoderProcess.h"
#include "drawing/AngleArithmetic.h"
#include "messages/Messages.h"
#include "pictures/PathNames.h"
#include "pictures/PictureOutput.h"
#include "platform/Clipboard.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "platform/WholeNumberQuestion.h"
#include "platform/WindowCommands.h"

#include <QImageReader>
#include <QStringList>
#include <QTimer>

namespace app {

namespace {

// "Pictures (*.bmp *.png ...)" for every format Qt reads here.
QString pictureFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return PictureSession::tr("Pictures (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}

QString cannotPasteMessage(const QString &reason)
{
    return programMessage(PictureSession::tr("cannot paste a picture: %1").arg(reason));
}

} // namespace

PictureSession::PictureSession(platform::Raster picture, SourceBox box, const QString &filePath)
    : m_window(std::make_unique<Form1>(std::move(picture), box))
{
    if (!filePath.isEmpty())
        m_window->form().setShownFile(filePath);
    attachTo(*m_window);
}

// Also the last step of replaceWindow(), so a replaced window starts with the focus on its first
// control again.
void PictureSession::show()
{
    m_window->show();
    focusFirstControl(m_window->controls());
}

void PictureSession::setErrorReporter(std::function<void(const QString &)> reporter)
{
    // An empty reporter brings back the message box, since report() tests for one at each call.
    m_reportError = std::move(reporter);
}

bool PictureSession::open(const QString &path)
{
    // Ends a background decode first; its result would otherwise arrive later and replace the
    // picture opened here.
    m_opening.reset();
    return take(path, decodeInChild(picturePath(path)));
}

void PictureSession::openInBackground(const QString &path)
{
    // The new opening is constructed before the assignment destroys the old one. The path is
    // captured by copy because the callback runs after this function has returned.
    m_opening = std::make_unique<PictureOpening>(picturePath(path), [this, path](DecodedPicture loaded) {
        // Comes first so that opening() is already false while take() reports a failure or shows
        // the new window.
        dropOpening();
        take(path, std::move(loaded));
    });
}

void PictureSession::dropOpening()
{
    // This runs inside the opening's own callback, so the object is not deleted here. release()
    // empties m_opening at once, and the lambda owns the object until the timer is done with it.
    // The shared_ptr keeps the lambda copyable, which a captured unique_ptr would not.
    QTimer::singleShot(0, &m_context, [opening = std::shared_ptr<PictureOpening>(m_opening.release())] {});
}

bool PictureSession::take(const QString &path, DecodedPicture loaded)
{
    if (!loaded.picture) {
        report(cannotOpenPictureMessage(path, loaded.reason));
        return false;
    }
    // The lambda may hold the path by reference, as replaceWindow() calls it before returning.
    replaceWindow(std::move(*loaded.picture), [&path](platform::Form &form) { form.setShownFile(path); });
    return true;
}

bool PictureSession::paste()
{
    m_opening.reset();
    const std::optional<QByteArray> bytes = platform::pictureOnClipboard();
    // A clipboard without a picture and one with zero bytes are treated alike: both become a
    // DecodedPicture without a picture, which takePasted() reports just as it does a failed
    // decode.
    return takePasted(bytes && !bytes->isEmpty()
                          ? decodeInChild(*bytes)
                          : DecodedPicture{std::nullopt, tr("the clipboard holds no picture")});
}

void PictureSession::pasteInBackground()
{
    const std::optional<QByteArray> bytes = platform::pictureOnClipboard();
    if (!bytes || bytes->isEmpty()) {
        // No new opening takes the old one's place on this way out, so it is dropped by hand: a
        // paste ends an earlier open even when there is nothing to paste.
        m_opening.reset();
        takePasted(DecodedPicture{std::nullopt, tr("the clipboard holds no picture")});
        return;
    }
    m_opening = std::make_unique<PictureOpening>(*bytes, [this](DecodedPicture loaded) {
        dropOpening();
        takePasted(std::move(loaded));
    });
}

bool PictureSession::takePasted(DecodedPicture loaded)
{
    if (!loaded.picture) {
        report(cannotPasteMessage(loaded.reason));
        return false;
    }
    replaceWindow(std::move(*loaded.picture),
                  [](platform::Form &form) { form.setShownName(tr("Pasted picture")); });
    return true;
}

// The new window takes the old one's place before the old one goes, so that
// the program never has no window.
void PictureSession::replaceWindow(platform::Raster picture, const std::function<void(platform::Form &)> &name)
{
    // The replacement gets its position, title and commands before it is shown, so it appears
    // complete where the old window was.
    auto replacement = std::make_unique<Form1>(std::move(picture), SourceBox::FitsPicture);
    replacement->form().moveTo(m_window->form().position());
    name(replacement->form());
    attachTo(*replacement);
    // From here on `replacement` holds the old window, which is destroyed when this function
    // returns, after show() has brought up the new one.
    m_window.swap(replacement);
    show();
}

void PictureSession::copyView()
{
    platform::putPictureOnClipboard(viewPixels());
}

// The reference leads into the current window's control, so use it before anything replaces the
// window.
const platform::Raster &PictureSession::viewPixels() const
{
    return m_window->controls().Rot.shown().raster();
}

void PictureSession::report(const QString &message)
{
    if (m_reportError)
        m_reportError(message);
    else
        m_window->form().showError(message);
}

// Called for each Form1, from the constructor and from replaceWindow(). The commands that capture
// `controls`, `window` or `form` are bound to this one window and must not outlive it; those that
// capture `this` look up m_window when they run.
void PictureSession::attachTo(Form1 &window)
{
    platform::Form &form = window.form();
    const drawing::ViewControls &controls = window.controls();
    describeControls(controls);
    platform::setWindowCommands(
        form, {
                  {tr("Turn &left"), CommandKeys::turnLeft(), [&controls] { controls.Rl.click(); }},
                  {tr("Turn &right"), CommandKeys::turnRight(), [&controls] { controls.Rr.click(); }},
                  {tr("Turn l&eft 90°"), CommandKeys::quarterTurnLeft(),
                   [&window] { window.turnLeft(ClicksInAQuarterTurn); }},
                  {tr("Turn ri&ght 90°"), CommandKeys::quarterTurnRight(),
                   [&window] { window.turnRight(ClicksInAQuarterTurn); }},
                  {tr("&Turn to…"), CommandKeys::turnTo(), [this] { askAndTurn(); }},
                  {tr("Re&nder"), CommandKeys::render(), [&controls] { controls.Ren.click(); }},
                  platform::menuSeparator(),
                  {tr("&Open…"), CommandKeys::open(), [this] { askAndOpen(); }},
                  {tr("&Save view as…"), CommandKeys::saveView(), [this] { askAndSaveView(); }},
                  platform::menuSeparator(),
                  {tr("&Copy view"), CommandKeys::copyView(), [this] { copyView(); }},
                  {tr("&Paste picture"), CommandKeys::pastePicture(), [this] { pasteLater(); }},
                  platform::menuSeparator(),
                  {QStringLiteral("&") + aboutTitle(), {}, [this] { showAbout(); }},
                  {tr("&Quit"), CommandKeys::quit(), [&form] { form.close(); }},
              });
    form.setFileDropHandler([this](const QString &path) { openLater(path); });
}

void PictureSession::askAndTurn()
{
    Form1 &window = *m_window;
    // arg() fills in both %1 at once, so the text names the same limit that is passed as the
    // range, negative and positive.
    const std::optional<std::int64_t> angle = platform::askForWholeNumber(
        window.form(), tr("Turn To"),
        tr("Angle in degrees, from -%1 to %1:").arg(drawing::LargestAngle), window.state().Angle,
        -drawing::LargestAngle, drawing::LargestAngle);
    // Without an answer the angle stays as it is.
    if (angle)
        window.turnTo(*angle);
}

void PictureSession::showAbout()
{
    m_window->form().showAbout(aboutTitle(), aboutText(), programIcon());
}

// Saves the view's pixels, the whole square without the buttons.
void PictureSession::askAndSaveView()
{
    const QString path = m_window->form().askForFileToSave(
        tr("Save View"), tr("PNG pictures (*.png);;All files (*)"),
        tr("turned.png", "the file name a saved view is offered under"));
    if (path.isEmpty())
        return;
    // An empty string means the file was written; any other text is the reason it was not.
    const QString failure = writePictureOutput(viewPixels(), path);
    if (!failure.isEmpty())
        report(cannotSaveViewMessage(path, failure));
}

void PictureSession::askAndOpen()
{
    const QString path = m_window->form().askForFileToOpen(tr("Open Picture"), pictureFilter());
    if (!path.isEmpty())
        openLater(path);
}

// The window may only be replaced once the event that asked for it is done
// with the old one.
void PictureSession::openLater(const QString &path)
{
    // The path is copied into the lambda, as the caller's string may be gone when the timer fires.
    QTimer::singleShot(0, &m_context, [this, path] { openInBackground(path); });
}

void PictureSession::pasteLater()
{
    // The clipboard is read when the timer fires, not at the moment the command is given.
    QTimer::singleShot(0, &m_context, [this] { pasteInBackground(); });
}

} // namespace app
