#include "PictureSession.h"

#include "AboutText.h"
#include "ControlDescriptions.h"
#include "FailureText.h"
#include "FileDialogChoices.h"
#include "LastFolder.h"
#include "ProgramIcon.h"
#include "SaveViewChoice.h"
#include "WindowCommandTable.h"
#include "formats/DecodedPicture.h"
#include "decoder/DecoderProcess.h"
#include "drawing/AngleArithmetic.h"
#include "pictures/PathNames.h"
#include "pictures/PictureOutput.h"
#include "platform/Clipboard.h"
#include "platform/PictureBox.h"
#include "platform/WholeNumberQuestion.h"
#include "platform/WindowCommands.h"

#include <QFileInfo>
#include <QStringList>
#include <QTimer>

namespace window {

namespace {

formats::DecodedPicture clipboardEmpty()
{
    return formats::refusedPicture(messages::Failure::of(messages::FailureKind::ClipboardEmpty));
}

} // namespace

PictureSession::PictureSession(raster::Raster picture, SourceBox box, const QString &filePath)
    : m_window(std::make_unique<MainWindow>(std::move(picture), box))
    // Standard input has a name for the title but no file to save beside.
    , m_filePath(QFileInfo(filePath).isFile() ? filePath : QString())
{
    if (!filePath.isEmpty())
        m_window->form().setShownFile(filePath);
    if (!m_filePath.isEmpty())
        rememberFolderOf(m_filePath);
    attachTo(*m_window);
}

void PictureSession::show()
{
    m_window->show();
    focusFirstControl(m_window->controls());
}

void PictureSession::setErrorReporter(std::function<void(const FailureText &)> reporter)
{
    m_reportError = std::move(reporter);
}

bool PictureSession::open(const QString &path)
{
    m_opening.reset();
    return take(path, decoder::decodeInChild(pictures::picturePath(path)));
}

void PictureSession::openInBackground(const QString &path)
{
    m_opening = std::make_unique<PictureOpening>(pictures::picturePath(path), [this, path](formats::DecodedPicture loaded) {
        dropOpening();
        take(path, std::move(loaded));
    });
}

void PictureSession::dropOpening()
{
    QTimer::singleShot(0, &m_context, [opening = std::shared_ptr<PictureOpening>(m_opening.release())] {});
}

bool PictureSession::take(const QString &path, formats::DecodedPicture loaded)
{
    if (!loaded.picture) {
        report(cannotOpenText(path, loaded.failure));
        return false;
    }
    replaceWindow(std::move(*loaded.picture), [&path](platform::Form &form) { form.setShownFile(path); });
    m_filePath = path;
    rememberFolderOf(path);
    return true;
}

bool PictureSession::paste()
{
    m_opening.reset();
    const std::optional<QByteArray> bytes = platform::pictureOnClipboard();
    return takePasted(bytes && !bytes->isEmpty() ? decoder::decodeInChild(*bytes) : clipboardEmpty());
}

void PictureSession::pasteInBackground()
{
    const std::optional<QByteArray> bytes = platform::pictureOnClipboard();
    if (!bytes || bytes->isEmpty()) {
        m_opening.reset();
        takePasted(clipboardEmpty());
        return;
    }
    m_opening = std::make_unique<PictureOpening>(*bytes, [this](formats::DecodedPicture loaded) {
        dropOpening();
        takePasted(std::move(loaded));
    });
}

bool PictureSession::takePasted(formats::DecodedPicture loaded)
{
    if (!loaded.picture) {
        report(cannotPasteText(loaded.failure));
        return false;
    }
    replaceWindow(std::move(*loaded.picture),
                  [](platform::Form &form) { form.setShownName(tr("Pasted picture")); });
    m_filePath.clear();
    return true;
}

// The new picture's MainWindow takes over the top-level window, which keeps its
// place and state.
void PictureSession::replaceWindow(raster::Raster picture, const std::function<void(platform::Form &)> &name)
{
    auto replacement = std::make_unique<MainWindow>(std::move(picture), SourceBox::FitsPicture, *m_window);
    name(replacement->form());
    attachTo(*replacement);
    m_window.swap(replacement);
    show();
}

void PictureSession::copyView()
{
    platform::putPictureOnClipboard(viewPixels());
}

raster::Raster PictureSession::viewPixels() const
{
    return m_window->controls().view.shownWithInversionsUndone();
}

void PictureSession::report(const FailureText &failure)
{
    if (m_reportError)
        m_reportError(failure);
    else
        m_window->form().showError(failure.text, failure.informativeText);
}

void PictureSession::attachTo(MainWindow &window)
{
    platform::Form &form = window.form();
    describeControls(window.controls());
    platform::setWindowCommands(form, WindowCommandTable().commandsFor(*this, window));
    form.setFileDropHandler([this](const QString &path) { openLater(path); });
}

void PictureSession::askAndTurn()
{
    MainWindow &window = *m_window;
    const std::optional<std::int64_t> angle = platform::askForWholeNumber(
        window.form(), WindowCommandTable().dialogTitle(WindowCommand::TurnTo),
        tr("Angle in degrees, from -%1 to %1:").arg(drawing::LargestAngle), window.state().angle,
        -drawing::LargestAngle, drawing::LargestAngle);
    if (angle)
        window.turnTo(*angle);
}

void PictureSession::showAbout()
{
    m_window->form().showAbout(aboutTitle(), aboutText(), programIcon());
}

// Saves the view's pixels, the whole square without the buttons. A save
// that fails says why and asks again, where the user last chose.
void PictureSession::askAndSaveView()
{
    // Named by the angle of what it holds: the render's, once there is one.
    QString path = proposedSavePath(m_filePath, m_window->renderedAngle().value_or(m_window->state().angle));
    for (;;) {
        const SaveViewAnswer answer = askWhereToSaveView(*m_window, WindowCommandTable().dialogTitle(WindowCommand::SaveView),
                                                         saveFilters().join(QStringLiteral(";;")), path);
        if (answer.path.isEmpty())
            return;
        path = withFilterExtension(answer.path, answer.chosenFilter);
        const std::optional<messages::Failure> failure =
            pictures::writePictureOutput(keptPartOfView(*m_window, viewPixels(), answer.crop), path);
        if (!failure) {
            rememberFolderOf(path);
            return;
        }
        report(cannotSaveText(path, *failure));
    }
}

void PictureSession::askAndOpen()
{
    const QString path = m_window->form().askForFileToOpen(WindowCommandTable().dialogTitle(WindowCommand::Open), openFilter(), lastFolder());
    if (!path.isEmpty())
        openLater(path);
}

// The window may only be replaced once the event that asked for it is done
// with the old one.
void PictureSession::openLater(const QString &path)
{
    QTimer::singleShot(0, &m_context, [this, path] { openInBackground(path); });
}

void PictureSession::pasteLater()
{
    QTimer::singleShot(0, &m_context, [this] { pasteInBackground(); });
}

} // namespace window
