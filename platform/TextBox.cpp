/*
 * Carries a text box's text between the program's std::string, as UTF-8, and a ReadoutEdit; the
 * initial caption and later changes both go through showText().
 */
#include "TextBox.h"

#include "ReadoutEdit.h"

namespace platform {

TextBox::TextBox(const ControlDefinition &definition, QWidget *container, QPoint containerOrigin)
    : Control(definition, containerOrigin)
    , m_edit(new ReadoutEdit(container))
{
    m_edit->showText(QString::fromStdString(definition.caption));
    attachWidget(m_edit);
}

std::string TextBox::Text() const
{
    return m_edit->text().toStdString();
}

void TextBox::setText(const std::string &text)
{
    m_edit->showText(QString::fromStdString(text));
}

} // namespace platform
