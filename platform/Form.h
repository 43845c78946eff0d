#pragma once

#include "FormDefinition.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

    QWidget *widget() const { return m_window.get(); }

private:
    template <class Kind> Kind &control(std::string_view name) const;

    std::vector<std::unique_ptr<Control>> m_controls;
    std::map<std::string, Control *, std::less<>> m_byName;
    std::function<void()> m_load;
    bool m_loaded = false;
    // Declared last, so destroyed first: the window takes every control's
    // widget with it before the controls themselves go.
    std::unique_ptr<QWidget> m_window;
};

} // namespace platform
