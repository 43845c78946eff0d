#pragma once

#include "Control.h"

#include <string>

class QLineEdit;

namespace platform {

// A one-line text box that the program writes and the user only reads. It
// takes no keyboard focus and has no menu of its own: a right click on it
// opens its window's.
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
