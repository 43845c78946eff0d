#pragma once

#include "Form1.h"
#include "PictureFile.h"
#include "PictureOpening.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace app {

// The window and the picture it turns, which the user can replace: Ctrl+O
// asks for a picture file, and a file dropped on the window is taken the
// same way. The window is then what it would be had the program been
// started with that picture: angle 0, the start-up readout, no outline.
// A file that cannot be opened is reported and changes nothing.
//
// The keyboard: Left and Right arrows act as "L" and "R", Return and Enter
// as "Ren"; Ctrl+S saves what the view shows as a picture; Ctrl+Q and
// Ctrl+W close the window.
class PictureSession
{
public:
    PictureSession(platform::Raster picture, SourceBox box);

    void show();

    // Opens the picture at `path` in place of the current one; false, after
    // reporting why, if it cannot be opened. Waits for the decoder.
    bool open(const QString &path);

    // The same without waiting: the window goes on (repainting, closing)
    // while the decoder works, under the busy cursor. Ctrl+O and a drop open
    // this way; a second open while one is under way replaces it.
    void openInBackground(const QString &path);

    // Whether an open from openInBackground() is under way.
    bool opening() const { return m_opening != nullptr; }

    // How failures are reported; by default in a message box over the window.
    void setErrorReporter(std::function<void(const QString &message)> reporter);

    Form1 &window() { return *m_window; }

private:
    void attachTo(Form1 &window);
    void askAndOpen();
    void askAndSaveView();
    void report(const QString &message);
    void openLater(const QString &path);
    bool take(const QString &path, LoadedPicture loaded);

    std::unique_ptr<Form1> m_window;
    std::function<void(const QString &)> m_reportError;
    std::unique_ptr<PictureOpening> m_opening;
    // Delayed opens are dropped with the session.
    QObject m_context;
};

} // namespace app
