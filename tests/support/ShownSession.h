#pragma once

#include "window/BuiltInPicture.h"
#include "window/PictureSession.h"

#include <QImage>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace testsupport {

// A picture session, shown and active on the offscreen platform, its error
// messages caught instead of shown: on the built-in picture, or on
// `picture` in a source box that fits it.
class ShownSession
{
public:
    ShownSession();
    explicit ShownSession(raster::Raster picture, window::SourceBox box = window::SourceBox::FitsPicture);
    // Whether the window came up and is active.
    bool ready() const { return m_ready; }

    const window::MainWindowControls &controls() { return session.window().controls(); }
    QWidget *window() { return session.window().form().widget(); }

    // A key pressed while the window is active, and the events it causes.
    void press(const QKeySequence &key);

    // The window's context menu, opened by a right click on the view; null
    // if none opened.
    QMenu *openMenuByRightClick();
    // The window's action whose text, without its mnemonic, is `text`.
    QAction *action(const QString &text);

    window::PictureSession session;
    QStringList errors;

private:
    bool m_ready = false;
};

// Watches for modal dialogs while it lives: records each one's title and
// closes it, as a user who cancels it would.
class DialogCanceller
{
public:
    DialogCanceller();
    ~DialogCanceller();
    const QStringList &titles() const { return m_titles; }
    // The texts of the message boxes among them, and their informative texts.
    const QStringList &messages() const { return m_messages; }
    const QStringList &informativeTexts() const { return m_informativeTexts; }
    // The texts of every dialog's buttons, Qt's own among them.
    const QStringList &buttonTexts() const { return m_buttonTexts; }

private:
    QStringList m_titles;
    QStringList m_buttonTexts;
    QStringList m_messages;
    QStringList m_informativeTexts;
    std::unique_ptr<QObject> m_poll;
};

// Catches `session`'s failures in `failures` instead of showing them: each
// as its dialog's text and informative text, joined by a space.
void collectFailures(window::PictureSession &session, QStringList &failures);

// A picture whose every pixel differs from its neighbours'.
QImage patterned(int width, int height);

// `image` as the bytes of a PNG file.
QByteArray pngOf(const QImage &image);

// Puts `bytes` on the clipboard as its only content, of MIME type `type`.
void putOnClipboard(const QString &type, const QByteArray &bytes);

// The PNG bytes on the clipboard; empty if there are none.
QByteArray clipboardPng();

// The menu's items' texts, without their mnemonics; "-" for a separator.
QStringList menuTexts(const QMenu &menu);

// A menu item's text as a user reads it: without its mnemonic's '&'.
QString withoutMnemonic(QString text);

// The item of `menu` whose text reads `text`; null when there is none.
QAction *menuItem(const QMenu &menu, const QString &text);

} // namespace testsupport
