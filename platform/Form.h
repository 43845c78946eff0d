#pragma once

#include "FormDefinition.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QIcon;
class QScrollArea;
class QWidget;

namespace platform {

class CommandButton;
class Control;
class PictureBox;
class TextBox;

// A window built from its definition: a top-level widget whose client area
// has the defined place and size, and its controls, each made on the control
// it lies on. Controls are looked up by name; asking for a name the
// definition does not hold, or for the wrong kind, throws std::out_of_range.
class Form
{
public:
    explicit Form(const FormDefinition &definition);
    ~Form();

    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    PictureBox &pictureBox(std::string_view name) const;
    CommandButton &commandButton(std::string_view name) const;
    TextBox &textBox(std::string_view name) const;

    // The Load handler runs once, before the window is first shown.
    void setLoadHandler(std::function<void()> handler) { m_load = std::move(handler); }
    // Raises Load if it has not run yet, without showing the window.
    void load();
    // Raises Load if it has not run yet, then shows the window.
    void show();
    // Closes the window, as its close button does.
    void close();

    // The client area's size in pixels. A client area larger than the
    // screen's available area scrolls within a window that fits the screen.
    QSize clientSize() const;
    void setClientSize(QSize size);

    // Runs `handler` with the path of a local file dropped on the window.
    void setFileDropHandler(std::function<void(const QString &path)> handler);
    // Asks the user for a file to open; empty if they cancel.
    QString askForFileToOpen(const QString &title, const QString &filter) const;
    // Asks the user where to save a file; empty if they cancel.
    QString askForFileToSave(const QString &title, const QString &filter, const QString &suggestion) const;
    // Tells the user about a failure, in a message box over the window.
    void showError(const QString &message) const;
    // Tells the user about the program, in a box over the window that shows
    // the program's icon.
    void showAbout(const QString &title, const QString &text, const QIcon &icon) const;

    // The title names the file the window shows, before the application's
    // display name ("cat.png — Kelvane Bitmap"), as Qt does with a window's
    // file path; or, for what came from no file, `name`.
    void setShownFile(const QString &path);
    void setShownName(const QString &name);

    // Where the window is on the desktop, and moving it there.
    QPoint position() const;
    void moveTo(QPoint position);

    // The top-level window.
    QWidget *widget() const { return m_window.get(); }

private:
    class DropFilter;

    template <class Kind> Kind &control(std::string_view name) const;

    std::vector<std::unique_ptr<Control>> m_controls;
    std::map<std::string, Control *, std::less<>> m_byName;
    std::function<void()> m_load;
    bool m_loaded = false;
    std::function<void(const QString &)> m_fileDrop;
    // Declared last, so destroyed first: the window takes every control's
    // widget with it before the controls themselves go.
    std::unique_ptr<QWidget> m_window;
    QScrollArea *m_scrollArea = nullptr;
    // The client area, on which the controls lie.
    QWidget *m_client = nullptr;
};

} // namespace platform
