#include "CommandButton.h"

#include <QPushButton>

namespace platform {

namespace {

// A push button that keeps the keyboard focus while it is hidden, instead of
// handing it to the next control: a render hides the buttons while it draws,
// and the focus moving through them and back would be focus events, each
// spoken by a screen reader, for nothing. Shown again, it has the focus as
// before, and no control had a focus event meanwhile.
class FocusKeepingButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    bool focusNextPrevChild(bool next) override
    {
        // Qt asks a control it hides with the focus to pass the focus on.
        if (!isVisible() && hasFocus())
            return true;
        return QPushButton::focusNextPrevChild(next);
    }
};

} // namespace

CommandButton::CommandButton(const ControlDefinition &definition, QWidget *container, QPoint containerOrigin)
    : Control(definition, containerOrigin)
    , m_caption(definition.caption)
{
    auto *button = new FocusKeepingButton(QString::fromStdString(m_caption), container);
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
