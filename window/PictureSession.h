#pragma once

#include "FailureText.h"
#include "MainWindow.h"
#include "PictureOpening.h"
#include "WindowPlacement.h"
#include "formats/DecodedPicture.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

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
class PictureSession
{
    Q_DECLARE_TR_FUNCTIONS(PictureSession)

public:
    // `filePath` names the file the picture came from, if any, for the title.
    PictureSession(raster::Raster picture, SourceBox box, const QString &filePath = {});

    void show();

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

    MainWindow &window() { return *m_window; }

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

private:
    void attachTo(MainWindow &window);
    void replaceWindow(raster::Raster picture, const std::function<void(platform::Form &)> &name);
    void report(const FailureText &failure);
    void openLater(const QString &path);
    bool take(const QString &path, formats::DecodedPicture loaded);
    bool takePasted(formats::DecodedPicture loaded);
    // The opening is done with: it goes once the call that says so is over.
    void dropOpening();
    // What Ctrl+S saves and Ctrl+C copies: the view's pixels, the whole
    // square without the buttons and without the outline, which is a
    // preview and never part of the picture.
    raster::Raster viewPixels() const;

    // Declared first, so it outlives the window that tells it of resizes.
    WindowPlacement m_placement;
    std::unique_ptr<MainWindow> m_window;
    std::function<void(const FailureText &)> m_reportError;
    // The file the picture came from; empty for the built-in or a pasted one.
    QString m_filePath;
    std::unique_ptr<PictureOpening> m_opening;
    // Delayed opens are dropped with the session.
    QObject m_context;
};

} // namespace window
