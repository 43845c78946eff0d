#pragma once

#include "Control.h"

#include <functional>

namespace platform {

// A push button with a caption. Its Click handler runs to completion, on the
// window's thread, before the next event is delivered.
class CommandButton final : public Control
{
public:
    CommandButton(const ControlDefinition &definition, QWidget *container, QPoint containerOrigin);

    const std::string &Caption() const { return m_caption; }
    void setClickHandler(std::function<void()> handler) { m_click = std::move(handler); }
    // What a click does, as from the keyboard: runs the Click handler if the
    // button is shown.
    void click();

private:
    std::string m_caption;
    std::function<void()> m_click;
};

} // namespace platform
