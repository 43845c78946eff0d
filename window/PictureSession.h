#pragma once

#include "FailureText.h"
#include "FolderPictures.h"
#include "FolderWalk.h"
#include "MainWindow.h"
#include "PictureOpening.h"
#include "WindowPlacement.h"
#include "formats/DecodedPicture.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
struct Command;
class Form;
} // namespace platform

namespace window {

// The window and the picture it turns, which the user can replace: Ctrl+O
// asks for a picture file, a file dropped on the window is taken the same
// way, and Ctrl+V takes the picture on the clipboard. The window is then
// what it would be had the program been started with that picture: angle 0,
// the start-up readout, no outline. A picture that cannot be opened is
// reported and changes nothing.
//
// The window's commands, in its context menu and on its keys, are the rows
// of WindowCommandTable: Left and Right arrows act as "L" and "R", Ctrl+Left
// and Ctrl+Right as 45 clicks of them, Ctrl+T asks for an angle to turn to,
// Return and Enter act as "Ren";
// Ctrl+O opens a picture; Ctrl+S saves the view's pixels without the outline
// and Ctrl+C copies them; Ctrl+V pastes a picture; About; Ctrl+Q and Ctrl+W close the window.
// Page Down and Page Up open the next and previous picture of the shown
// picture's folder at the same angle; the Recent menu opens one of the last
// ten opened; Esc stops an opening under way; F1 lists every command and
// its keys; and the render can be kept when the window repaints.
//
// While a picture is opened in the background the title says "Opening
// NAME…" and the busy cursor shows; a failure or Esc gives the title back.
class PictureSession
{
    Q_DECLARE_TR_FUNCTIONS(PictureSession)

public:
    // `filePath` names the file the picture came from, if any, for the title.
    PictureSession(raster::Raster picture, SourceBox box, const QString &filePath = {});
    // A session whose first picture, the file at `path`, is still to be
    // decoded: show() shows the window at once, without controls, titled
    // "Opening NAME…" (`name` as the title is to name the file, as above),
    // under the busy cursor. Once decoded, the picture's window takes its
    // place, turned to `angle` if there is one; meanwhile the window takes
    // Esc, F1 and Ctrl+Q (its menu lists them). If it cannot be opened,
    // `cannotOpen` is called with why, and the window stays as it is; Esc
    // stops the opening, and the window shows the built-in picture.
    PictureSession(const std::filesystem::path &path, const QString &name, std::optional<std::int64_t> angle,
                   std::function<void(const messages::Failure &failure)> cannotOpen);
    ~PictureSession();

    void show();
    // Shows the window made with the session for the first time, turned to
    // `angle` as turnTo() turns, if there is one, and watches for its first
    // frame (platform/FirstFrameReport.h).
    void showFirstWindow(std::optional<std::int64_t> angle);

    // Opens the picture at `path` in place of the current one; false, after
    // reporting why, if it cannot be opened. Waits for the decoder.
    bool open(const QString &path);
    // The same for the picture on the clipboard, read as a file's bytes are.
    bool paste();
    // The same without waiting, as openInBackground(); Ctrl+V pastes so.
    void pasteInBackground();
    // Puts what the view shows on the clipboard, as Ctrl+S would save it.
    void copyView();

    // The same without waiting: the window goes on (repainting, closing)
    // while the decoder works, under the busy cursor. Ctrl+O and a drop open
    // this way; a second open while one is under way replaces it.
    void openInBackground(const QString &path);

    // Whether an open from openInBackground() or pasteInBackground() is
    // under way.
    bool opening() const { return m_opening != nullptr; }

    // How failures are reported; by default in a message box over the window.
    void setErrorReporter(std::function<void(const FailureText &failure)> reporter);

    // The picture's window; only while waiting() is false.
    MainWindow &window() { return *m_window; }
    // Whether the session still waits for its first picture.
    bool waiting() const { return m_window == nullptr; }
    // The window shown, whether or not it has its picture yet.
    platform::Form &form();

    // The commands of the window's command table that ask the user first,
    // or that wait for the event that asked for them to be done, since a
    // new picture replaces the window.
    // Asks for a picture file, then opens it as openInBackground() does.
    void askAndOpen();
    // Asks for an angle, in the range --angle takes, and turns to it.
    void askAndTurn();
    // Asks where to save the view's pixels; a save that fails says why and
    // asks again.
    void askAndSaveView();
    void showAbout();
    // pasteInBackground(), once the event that asked for it is done.
    void pasteLater();
    // Opens the first picture of those beside the shown one in its folder
    // (FolderPictures.h) that can be opened, as openInBackground() does, at
    // the shown angle: unless the angle is 0 with no outline shown, the
    // outline is drawn at it, ready for "Ren". Files that cannot be opened
    // are passed over and named in the title; at the folder's end the
    // picture stays and the title says so. Asked again while a picture of
    // the folder is being opened, it goes on from that picture. A picture
    // from no file (the built-in or a pasted one) has no folder: nothing
    // happens but a beep.
    void showPictureBeside(FolderDirection direction);
    // The Recent menu's items: the recent pictures (RecentPictures.h), each
    // opened as openInBackground() does, then one that empties the list.
    std::vector<platform::Command> recentPictureCommands();
    // Stops the opening under way, if any; the window stays as it is.
    void stopOpening();
    // Turns keeping the render when the window repaints (RenderKeeping.h)
    // on or off.
    void switchRenderKeeping();
    // Lists every command of the window's table with its keys, in a window
    // of its own.
    void showKeys();

private:
    void attachTo(MainWindow &window);
    // The new window is titled by m_name and turned to `angle` as turnTo()
    // turns, if there is one, before it shows.
    void replaceWindow(raster::Raster picture, std::optional<std::int64_t> angle = std::nullopt);
    void report(const FailureText &failure);
    void openLater(const QString &path);
    bool take(const QString &path, formats::DecodedPicture loaded);
    bool takePasted(formats::DecodedPicture loaded);
    // The opening is done with: it goes once the call that says so is over.
    void dropOpening();
    // What Ctrl+S saves and Ctrl+C copies: after a render the render's
    // pixels, whatever a system repaint or a later outline did to the screen
    // since; before one the view's pixels. Either way the whole square,
    // without the buttons and without the outline, which is a preview and
    // never part of the picture.
    raster::Raster viewPixels() const;

    // Starts decoding the file at `path`, under the title that says so.
    void startOpening(const QString &path);
    // The same for `file`, known to the user as `name`.
    void startOpening(const std::filesystem::path &file, const QString &name);
    void opened(const QString &path, formats::DecodedPicture loaded);
    void openedFirst(const QString &path, formats::DecodedPicture loaded);
    void openedBeside(const QString &path, formats::DecodedPicture loaded);
    // Opens the next of the pictures the folder walk still has, or ends it.
    void openNextBeside();
    // Names what the window shows in its title again, after an opening that
    // did not replace it.
    void showName();
    void takeFirstWindow(raster::Raster picture, SourceBox box, std::optional<std::int64_t> angle);
    // The file at `path` is shown now.
    void shownFile(const QString &path);

    // Declared before the windows, so it outlives them: they tell it of
    // their resizes and closing.
    WindowPlacement m_placement;
    // Shown while the first picture is decoded; null once it is there.
    std::unique_ptr<platform::Form> m_waitingForm;
    std::function<void(const messages::Failure &)> m_cannotOpenFirst;
    std::optional<std::int64_t> m_firstAngle;
    // How the title names what the window shows.
    std::function<void(platform::Form &)> m_name;
    // A walk through the shown picture's folder, while one is under way.
    std::optional<FolderWalk> m_walk;
    std::unique_ptr<MainWindow> m_window;
    std::function<void(const FailureText &)> m_reportError;
    // The file the picture came from; empty for the built-in or a pasted one.
    QString m_filePath;
    std::unique_ptr<PictureOpening> m_opening;
    // Delayed opens are dropped with the session.
    QObject m_context;
};

} // namespace window
