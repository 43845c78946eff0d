/*
 * Keeps the program's current window and replaces it whenever another picture is opened. A
 * shortcut or a dropped file leads through openLater() to openInBackground(), whose result reaches
 * take(); open() loads at once and ends in take() too. There a failed load is reported and the old
 * window stays, while a good one gets a new Form1. Shortcuts and the drop handler belong to one
 * form, so attachTo() has to run for each new window.
 */
#include "PictureSession.h"

#include "EscapedText.h"
#include "Messages.h"
#include "PictureFile.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"

#include <QImageReader>
#include <QKeySequence>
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
    return QStringLiteral("Pictures (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

PictureSession::PictureSession(platform::Raster picture, SourceBox box)
    : m_window(std::make_unique<Form1>(std::move(picture), box))
{
    attachTo(*m_window);
}

void PictureSession::show()
{
    m_window->show();
}

void PictureSession::setErrorReporter(std::function<void(const QString &)> reporter)
{
    m_reportError = std::move(reporter);
}

bool PictureSession::open(const QString &path)
{
    // An opening still held from before is dropped first; the load then runs within this call,
    // which waits for it.
    m_opening.reset();
    return take(path, loadPictureFile(picturePath(path)));
}

void PictureSession::openInBackground(const QString &path)
{
    // release() hands the opening to a zero-delay timer rather than deleting it inside its own
    // callback, where `path` is still needed. m_opening is empty from then on, so the next request
    // does not touch the finished one.
    m_opening = std::make_unique<PictureOpening>(picturePath(path), [this, path](LoadedPicture loaded) {
        // The opening is done with; it goes once this call is over.
        QTimer::singleShot(0, &m_context, [opening = std::shared_ptr<PictureOpening>(m_opening.release())] {});
        take(path, std::move(loaded));
    });
}

bool PictureSession::take(const QString &path, LoadedPicture loaded)
{
    if (!loaded.picture) {
        report(cannotOpenPictureMessage(path, loaded.reason));
        return false;
    }
    // The new window takes the old one's place before the old one goes, so
    // that the program never has no window.
    auto replacement = std::make_unique<Form1>(std::move(*loaded.picture), SourceBox::FitsPicture);
    replacement->form().moveTo(m_window->form().position());
    attachTo(*replacement);
    replacement->show();
    m_window = std::move(replacement);
    return true;
}

void PictureSession::report(const QString &message)
{
    if (m_reportError)
        m_reportError(message);
    else
        m_window->form().showError(message);
}

// The lambdas hold references to this window's form and controls, so they must not outlive it.
// Open and save go through `this` instead and act on whichever window is current.
void PictureSession::attachTo(Form1 &window)
{
    platform::Form &form = window.form();
    const drawing::ViewControls &controls = window.controls();
    form.addShortcut(QKeySequence(Qt::Key_Left), [&controls] { controls.Rl.click(); });
    form.addShortcut(QKeySequence(Qt::Key_Right), [&controls] { controls.Rr.click(); });
    form.addShortcut(QKeySequence(Qt::Key_Return), [&controls] { controls.Ren.click(); });
    form.addShortcut(QKeySequence(Qt::Key_Enter), [&controls] { controls.Ren.click(); });
    form.addShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { askAndOpen(); });
    form.addShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { askAndSaveView(); });
    form.addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), [&form] { form.close(); });
    form.addShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), [&form] { form.close(); });
    form.setFileDropHandler([this](const QString &path) { openLater(path); });
}

// Saves the view's pixels, the whole square without the buttons.
void PictureSession::askAndSaveView()
{
    const QString path = m_window->form().askForFileToSave(
        QStringLiteral("Save View"), QStringLiteral("PNG pictures (*.png);;All files (*)"),
        QStringLiteral("turned.png"));
    // An empty path means that no file was chosen, which is not reported as a failure.
    if (path.isEmpty())
        return;
    const QString failure = savePictureFile(m_window->controls().Rot.shown().raster(), path);
    if (!failure.isEmpty())
        report(programMessage(QStringLiteral("cannot save the view to '%1': %2").arg(withControlsEscaped(path), failure)));
}

void PictureSession::askAndOpen()
{
    const QString path = m_window->form().askForFileToOpen(QStringLiteral("Open Picture"), pictureFilter());
    if (!path.isEmpty())
        openLater(path);
}

// The window may only be replaced once the event that asked for it is done
// with the old one.
void PictureSession::openLater(const QString &path)
{
    // With m_context as the timer's context, a call still pending when m_context is destroyed is
    // dropped instead of reaching a dead session.
    QTimer::singleShot(0, &m_context, [this, path] { openInBackground(path); });
}

} // namespace app
