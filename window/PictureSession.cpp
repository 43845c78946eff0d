/*
 * Keeps one top-level window on screen while the pictures in it come and go. A file or pasted
 * bytes are decoded by a PictureOpening, whose callback lets go of that opening and then passes
 * the result on: to the first window, to a walk through the folder, or to a plain replacement.
 * Each new picture gets a new MainWindow that takes over the form of the one before. m_name holds
 * how the title names the current picture, so the title can be put back after an opening fails or
 * is stopped. Work that would destroy an object still running its own handler is put off to the
 * event loop.
 */
#include "PictureSession.h"

#include "AboutText.h"
#include "BuiltInPicture.h"
#include "ControlDescriptions.h"
#include "FailureText.h"
#include "FileDialogChoices.h"
#include "LastFolder.h"
#include "MainWindowDefinition.h"
#include "ProgramIcon.h"
#include "RecentPictures.h"
#include "RenderKeeping.h"
#include "SaveViewChoice.h"
#include "WindowCommandTable.h"
#include "formats/DecodedPicture.h"
#include "decoder/DecoderProcess.h"
#include "drawing/AngleArithmetic.h"
#include "pictures/PathNames.h"
#include "pictures/PictureOutput.h"
#include "messages/ProgramName.h"
#include "platform/Beep.h"
#include "platform/Clipboard.h"
#include "platform/CommandButton.h"
#include "platform/CommandListWindow.h"
#include "platform/FirstFrameReport.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/SystemRepaintWatcher.h"
#include "platform/WholeNumberQuestion.h"
#include "platform/WindowCommands.h"

#include <QFileInfo>
#include <QStringList>
#include <QTimer>

namespace window {

namespace {

// Gives an empty clipboard the form of a failed decode, so that takePasted() handles both in one
// way.
formats::DecodedPicture clipboardEmpty()
{
    return formats::refusedPicture(messages::Failure::of(messages::FailureKind::ClipboardEmpty));
}

// How the title names a picture that came from `name`, a file's path or
// standard input's; the program's own name alone for the built-in picture.
std::function<void(platform::Form &)> nameOf(const QString &name)
{
    if (name.isEmpty())
        return [](platform::Form &form) { form.setShownName(QString::fromUtf8(messages::ProgramName)); };
    return [name](platform::Form &form) { form.setShownFile(name); };
}

void applyRenderKeeping(platform::Form &form)
{
    using platform::SystemRepaintWatcher;
    SystemRepaintWatcher::setScreenPixels(*form.widget(), keepsRenderOnRepaint()
                                                              ? SystemRepaintWatcher::ScreenPixels::Kept
                                                              : SystemRepaintWatcher::ScreenPixels::LostOnSystemRepaint);
}

// A window turned to `angle` as turnTo() turns, if there is one, before it
// is first shown.
void turnedBeforeShown(MainWindow &window, std::optional<std::int64_t> angle)
{
    if (angle) {
        // Load is raised here, ahead of the turn; show() then finds it already raised and does not
        // raise it again after the outline is drawn.
        window.load();
        window.turnTo(*angle);
    }
}

} // namespace

PictureSession::PictureSession(raster::Raster picture, SourceBox box, const QString &filePath)
    : m_name(nameOf(filePath))
    , m_window(std::make_unique<MainWindow>(std::move(picture), box))
{
    if (!filePath.isEmpty())
        m_window->form().setShownFile(filePath);
    shownFile(filePath);
    attachTo(*m_window);
    m_placement.placeFirst(*m_window);
}

PictureSession::PictureSession(const std::filesystem::path &path, const QString &name, std::optional<std::int64_t> angle,
                               std::function<void(const messages::Failure &)> cannotOpen)
    // The window as it would open without a picture, with nothing on it yet.
    : m_waitingForm(std::make_unique<platform::Form>(mainWindowDefinition(raster::Raster(1, 1)).form))
    , m_cannotOpenFirst(std::move(cannotOpen))
    , m_firstAngle(angle)
    , m_name(nameOf(name))
{
    const WindowCommandTable table;
    // Takes the table by reference, which is sound because it is called only within this
    // constructor; the commands themselves keep just the `run` they were given.
    const auto commandOf = [&](WindowCommand command, std::function<void()> run) {
        return platform::Command{.text = table.row(command).menuText, .keys = table.row(command).keys, .run = run};
    };
    platform::setWindowCommands(*m_waitingForm, {commandOf(WindowCommand::StopOpening, [this] { stopOpening(); }),
                                                 commandOf(WindowCommand::ShowKeys, [this] { showKeys(); }),
                                                 commandOf(WindowCommand::Quit, [this] { m_waitingForm->close(); })});
    // m_window is still null here, so form() gives the waiting form and the "Opening" title goes
    // to it.
    startOpening(path, name);
    m_placement.placeWaiting(*m_waitingForm);
}

PictureSession::~PictureSession() = default;

platform::Form &PictureSession::form()
{
    // The waiting form counts only until the first MainWindow exists, so callers can set a title
    // or show an error at either stage.
    return m_window ? m_window->form() : *m_waitingForm;
}

void PictureSession::show()
{
    if (!m_window) {
        m_waitingForm->show();
        return;
    }
    m_window->show();
    focusFirstControl(m_window->controls());
}

// Standard input has a name for the title but no file to save beside, nor
// one to open again.
void PictureSession::shownFile(const QString &path)
{
    // Anything that is not an existing regular file leaves the path empty, and an empty path is
    // what later tells showPictureBeside() that there is no folder to walk.
    m_filePath = QFileInfo(path).isFile() ? path : QString();
    if (m_filePath.isEmpty())
        return;
    rememberFolderOf(m_filePath);
    rememberRecentPicture(m_filePath);
}

void PictureSession::openedFirst(const QString &path, formats::DecodedPicture loaded)
{
    platform::markStartupStep("picture in hand");
    // With a handler given, the failure is left wholly to it: no MainWindow is made and the
    // waiting form stays as it is.
    if (!loaded.picture && m_cannotOpenFirst) {
        m_cannotOpenFirst(loaded.failure);
        return;
    }
    if (!loaded.picture) {
        // Reported while m_window is still null, so without an error reporter the message belongs
        // to the waiting form. The built-in picture follows, without the angle asked for the file.
        report(cannotOpenText(path, loaded.failure));
        m_name = nameOf(QString());
        takeFirstWindow(builtInPicture(), SourceBox::AsDefined, std::nullopt);
        return;
    }
    takeFirstWindow(std::move(*loaded.picture), SourceBox::FitsPicture, m_firstAngle);
    shownFile(path);
}

void PictureSession::showFirstWindow(std::optional<std::int64_t> angle)
{
    turnedBeforeShown(*m_window, angle);
    const MainWindowControls &controls = m_window->controls();
    // The watch is set before show(), so that the first frame cannot come before it.
    platform::watchFirstFrame(*controls.view.widget(), *controls.renderButton.widget());
    show();
    platform::markStartupStep("shown");
}

// The first window takes over the one shown while waiting.
void PictureSession::takeFirstWindow(raster::Raster picture, SourceBox box, std::optional<std::int64_t> angle)
{
    // The waiting form must still exist here, as the new window takes its top-level window from
    // it. Once m_window is set, form() gives the new form.
    m_window = std::make_unique<MainWindow>(std::move(picture), box, *m_waitingForm);
    platform::markStartupStep("window built");
    m_name(m_window->form());
    attachTo(*m_window);
    m_placement.placeNext(*m_window);
    showFirstWindow(angle);
    // Let go last, after the new window has taken over and been shown. This is why stopOpening(),
    // run from a command of the waiting form, does not call this method directly.
    m_waitingForm.reset();
}

void PictureSession::setErrorReporter(std::function<void(const FailureText &)> reporter)
{
    m_reportError = std::move(reporter);
}

bool PictureSession::open(const QString &path)
{
    // Ends an opening still under way, whose picture would otherwise arrive later and replace this
    // one.
    m_opening.reset();
    return take(path, decoder::decodeInChild(pictures::picturePath(path)));
}

void PictureSession::openInBackground(const QString &path)
{
    // Without a walk, opened() sends the result to take(), which reports a failure instead of
    // passing over the file.
    m_walk.reset();
    startOpening(path);
}

void PictureSession::startOpening(const QString &path)
{
    startOpening(pictures::picturePath(path), path);
}

void PictureSession::startOpening(const std::filesystem::path &file, const QString &name)
{
    // Assigning here destroys an opening still under way, which ends its process without calling
    // back, so only the latest request delivers a picture.
    m_opening = std::make_unique<PictureOpening>(file, [this, name](formats::DecodedPicture loaded) {
        // Must come before opened(), which may start the next opening at once: assigning to
        // m_opening would then destroy the object whose callback is still running.
        dropOpening();
        opened(name, std::move(loaded));
    });
    // Shows the file name alone, so for "pictures/a.png" the title names "a.png". m_name is
    // untouched and can restore the old title.
    form().setShownName(tr("Opening %1…").arg(QFileInfo(name).fileName()));
}

void PictureSession::opened(const QString &path, formats::DecodedPicture loaded)
{
    // A missing window is tested first, since the other two routes replace an existing one.
    if (!m_window) {
        openedFirst(path, std::move(loaded));
        return;
    }
    if (m_walk) {
        openedBeside(path, std::move(loaded));
        return;
    }
    take(path, std::move(loaded));
}

void PictureSession::showName()
{
    if (m_window)
        m_name(m_window->form());
}

void PictureSession::stopOpening()
{
    if (!m_opening)
        return;
    // Destroyed directly rather than through dropOpening(), as this is a command and not the
    // opening's own callback.
    m_opening.reset();
    m_walk.reset();
    if (m_window) {
        showName();
        return;
    }
    // The first picture is not coming: the window is what it is without
    // one, once the event that asked is done with the waiting window.
    m_name = nameOf(QString());
    QTimer::singleShot(0, &m_context, [this] { takeFirstWindow(builtInPicture(), SourceBox::AsDefined, std::nullopt); });
}

void PictureSession::showPictureBeside(FolderDirection direction)
{
    // Page Down pressed again while a picture of the folder is opened goes
    // on from that one.
    const QString from = m_walk && m_opening ? m_walk->opening() : m_filePath;
    // The built-in picture, a pasted one and standard input have no file path, so there is no
    // folder to go through.
    if (from.isEmpty() || !m_window) {
        platform::beep();
        return;
    }
    // `from` is a copy, so it outlives the earlier walk that emplace() destroys.
    m_walk.emplace(from, direction);
    openNextBeside();
}

void PictureSession::openNextBeside()
{
    // Together with openedBeside() this forms a loop through the event loop: each file that fails
    // to decode is passed over and the next one started, until one opens or the folder ends.
    if (const std::optional<QString> next = m_walk->next()) {
        startOpening(*next);
        return;
    }
    // The folder's end: the picture stays, and the title says why.
    const QString note = m_walk->endNote();
    // The note is fetched before this, since it comes from the walk.
    m_walk.reset();
    platform::beep();
    m_window->form().setShownFile(m_filePath, note);
}

void PictureSession::openedBeside(const QString &path, formats::DecodedPicture loaded)
{
    // A file that cannot be decoded brings up no error message here; the walk records it for the
    // note shown with the next picture that opens.
    if (!loaded.picture) {
        m_walk->passOver();
        openNextBeside();
        return;
    }
    const QString note = m_walk->skippedNote();
    m_walk.reset();
    const drawing::ViewState &shown = m_window->state();
    // The next picture takes over the turn: with an outline at 90 it opens with its outline at 90.
    // Angle 0 counts only if an outline is shown, so an unturned picture without one is followed
    // by another without one.
    const std::optional<std::int64_t> angle =
        shown.angle != 0 || shown.outlineOnView ? std::optional<std::int64_t>(shown.angle) : std::nullopt;
    m_name = nameOf(path);
    replaceWindow(std::move(*loaded.picture), angle);
    shownFile(path);
    // Comes after replaceWindow(), which sets the title through m_name and would overwrite the
    // note.
    if (!note.isEmpty())
        m_window->form().setShownFile(path, note);
}

std::vector<platform::Command> PictureSession::recentPictureCommands()
{
    return recentPictureItems([this](const QString &path) { openLater(path); });
}

void PictureSession::switchRenderKeeping()
{
    // The setting is changed first because applyRenderKeeping() reads it back. Later windows pick
    // it up in attachTo().
    setKeepsRenderOnRepaint(!keepsRenderOnRepaint());
    applyRenderKeeping(form());
}

void PictureSession::showKeys()
{
    const WindowCommandTable table;
    const QString headings[2] = {tr("Command"), tr("Keys")};
    platform::showCommandList(form(), table.dialogTitle(WindowCommand::ShowKeys), headings, table.keyList());
}

void PictureSession::dropOpening()
{
    // The lambda does nothing but own the opening, which is destroyed along with it once the event
    // loop has run it, when the opening's callback has returned. m_opening is null at once. A
    // shared_ptr keeps the lambda copyable.
    QTimer::singleShot(0, &m_context, [opening = std::shared_ptr<PictureOpening>(m_opening.release())] {});
}

bool PictureSession::take(const QString &path, formats::DecodedPicture loaded)
{
    // On failure the window, the file path and m_name stay those of the picture already shown;
    // only the "Opening" title has to be undone.
    if (!loaded.picture) {
        showName();
        report(cannotOpenText(path, loaded.failure));
        return false;
    }
    // Set before replaceWindow(), which names the new form with it.
    m_name = nameOf(path);
    replaceWindow(std::move(*loaded.picture));
    shownFile(path);
    return true;
}

bool PictureSession::paste()
{
    m_opening.reset();
    const std::optional<QByteArray> bytes = platform::pictureOnClipboard();
    // No picture and a picture of zero bytes are treated alike, and no decoder process is started
    // for either.
    return takePasted(bytes && !bytes->isEmpty() ? decoder::decodeInChild(*bytes) : clipboardEmpty());
}

void PictureSession::pasteInBackground()
{
    m_walk.reset();
    const std::optional<QByteArray> bytes = platform::pictureOnClipboard();
    if (!bytes || bytes->isEmpty()) {
        // Even a paste that finds nothing ends the opening under way, so the title restored by
        // takePasted() is not followed by an unexpected picture.
        m_opening.reset();
        takePasted(clipboardEmpty());
        return;
    }
    m_opening = std::make_unique<PictureOpening>(*bytes, [this](formats::DecodedPicture loaded) {
        dropOpening();
        takePasted(std::move(loaded));
    });
    form().setShownName(tr("Opening the pasted picture…"));
}

bool PictureSession::takePasted(formats::DecodedPicture loaded)
{
    if (!loaded.picture) {
        showName();
        report(cannotPasteText(loaded.failure));
        return false;
    }
    m_name = [](platform::Form &form) { form.setShownName(tr("Pasted picture")); };
    replaceWindow(std::move(*loaded.picture));
    // The former picture's path must not stay, or Page Down and the proposed save name would still
    // go by that file.
    m_filePath.clear();
    return true;
}

// The new picture's MainWindow takes over the top-level window, which keeps its
// place and state.
void PictureSession::replaceWindow(raster::Raster picture, std::optional<std::int64_t> angle)
{
    // Built while the old MainWindow is still alive, because it takes over that window's form.
    auto replacement = std::make_unique<MainWindow>(std::move(picture), SourceBox::FitsPicture, m_window->form());
    m_name(replacement->form());
    attachTo(*replacement);
    m_placement.placeNext(*replacement);
    turnedBeforeShown(*replacement, angle);
    // After the swap `replacement` holds the old MainWindow, which is destroyed on return, once
    // the new one is shown.
    m_window.swap(replacement);
    show();
}

void PictureSession::copyView()
{
    platform::putPictureOnClipboard(viewPixels());
}

raster::Raster PictureSession::viewPixels() const
{
    // A render wins even if an outline was turned since: rendered at 30 and then turned to 40, the
    // pixels are those at 30. Before any render, the view is taken with its inverted outline
    // undone.
    if (std::optional<raster::Raster> rendered = m_window->renderedPixels())
        return std::move(*rendered);
    return m_window->controls().view.shownWithInversionsUndone();
}

void PictureSession::report(const FailureText &failure)
{
    if (m_reportError)
        m_reportError(failure);
    else
        form().showError(failure.text, failure.informativeText);
}

// Has to run for each new MainWindow before it is shown, since the commands, control descriptions
// and drop handler are set per window.
void PictureSession::attachTo(MainWindow &window)
{
    platform::Form &form = window.form();
    describeControls(window.controls());
    platform::setWindowCommands(form, WindowCommandTable().commandsFor(*this, window));
    // The choice holds for every picture the window shows.
    applyRenderKeeping(form);
    form.setFileDropHandler([this](const QString &path) { openLater(path); });
}

void PictureSession::askAndTurn()
{
    MainWindow &window = *m_window;
    const std::optional<std::int64_t> angle = platform::askForWholeNumber(
        window.form(), WindowCommandTable().dialogTitle(WindowCommand::TurnTo),
        tr("Angle in degrees, from -%1 to %1:").arg(drawing::LargestAngle), window.state().angle,
        -drawing::LargestAngle, drawing::LargestAngle);
    // Without an answer the angle and the outline stay as they are.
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
    // Ends only when the dialog gives no path or a save succeeds. After a failure `path` holds the
    // name just tried, so the next dialog starts from it.
    for (;;) {
        const SaveViewAnswer answer = askWhereToSaveView(*m_window, WindowCommandTable().dialogTitle(WindowCommand::SaveView),
                                                         saveFilters().join(QStringLiteral(";;")), path);
        if (answer.path.isEmpty())
            return;
        // The extension is settled before writing, so the file written, the folder remembered and
        // any error text all use the same path.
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
    // An empty path means no file was chosen, and an opening under way then goes on.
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
    // Put off for the same reason as openLater(). With m_context as the timer's context, the call
    // is dropped if that object is destroyed first.
    QTimer::singleShot(0, &m_context, [this] { pasteInBackground(); });
}

} // namespace window
