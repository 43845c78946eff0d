#pragma once

#include "Control.h"

#include <string>

namespace platform {

class ReadoutEdit;

// A one-line text box that the program writes and the user only reads. It
// takes no keyboard focus and has no menu of its own: a right click on it
// opens its window's. Assistive technologies hear it as a read-only readout
// whose value is the number it shows (see FormAccessibility.h).
class TextBox final : public Control
{
public:
    TextBox(const ControlDefinition &definition, QWidget *container, QPoint containerOrigin);

    std::string Text() const;
    void setText(const std::string &text);

private:
    ReadoutEdit *m_edit;
};

} // namespace platform
