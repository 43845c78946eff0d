#include "CommandButton.h"

#include <QPushButton>

namespace platform {

CommandButton::CommandButton(const ControlDefinition &definition, QWidget *container, QPoint containerOrigin)
    : Control(definition, containerOrigin)
    , m_caption(definition.caption)
{
    auto *button = new QPushButton(QString::fromStdString(m_caption), container);
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        if (m_click)
            m_click();
    });
    attachWidget(button);
}

void CommandButton::click()
{
    if (Visible() && m_click)
        m_click();
}

} // namespace platform
