#pragma once

#include "Control.h"

#include <string>

class QLineEdit;

namespace platform {

// A one-line text box. The user can select and copy its text but not edit
// it: the program writes it.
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
