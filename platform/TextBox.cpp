#include "TextBox.h"

#include <QLineEdit>

namespace platform {

TextBox::TextBox(const ControlDefinition &definition, QWidget *container, QPoint containerOrigin)
    : Control(definition, containerOrigin)
    , m_edit(new QLineEdit(container))
{
    m_edit->setReadOnly(true);
    // It takes no focus: the window's keys (the arrows, Return) must reach
    // the window whatever the user clicked, and a render that hides the
    // focused button must not move the focus here and select the readout.
    m_edit->setFocusPolicy(Qt::NoFocus);
    // A right click on it opens the window's menu, not a text menu whose
    // Ctrl+C would name the window's own Copy.
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->setText(QString::fromStdString(definition.caption));
    attachWidget(m_edit);
}

std::string TextBox::Text() const
{
    return m_edit->text().toStdString();
}

void TextBox::setText(const std::string &text)
{
    m_edit->setText(QString::fromStdString(text));
    m_edit->setCursorPosition(0);
}

} // namespace platform
