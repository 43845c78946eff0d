#pragma once

#include "Control.h"

#include <string>

class QLineEdit;

namespace platform {

// A one-line text box that the program writes and the user only reads. It
// takes no keyboard focus; its text can still be selected with the mouse and
// copied from its own context menu.
class TextBox final : public Control
{
public:
    TextBox(const ControlDefinition &definition, QWidget *container, QPoint containerOrigin);

    std::string Text() const;
    void setText(const std::string &text);

private:
    QLineEdit *m_edit;
};

} // namespace platform
