#include "ControlDescriptions.h"

#include "WindowCommandTable.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"

#include <QCoreApplication>

#include <initializer_list>

namespace window {

namespace {

// The translation context of the controls' names and descriptions.
struct ControlTexts
{
    Q_DECLARE_TR_FUNCTIONS(ControlDescriptions)
};

// The tooltip is also the accessible description a screen reader reads.
void describe(platform::Control &control, const QString &name, const QString &whatItDoes)
{
    control.setAccessibleName(name);
    control.setAccessibleDescription(whatItDoes);
    control.setToolTip(whatItDoes);
}

// A button that runs the first of `commands`, named as its row names it,
// whose tooltip tells of each of them with its key.
void describeButton(platform::CommandButton &button, const WindowCommandTable &table,
                    std::initializer_list<WindowCommand> commands)
{
    QString whatItDoes;
    for (const WindowCommand command : commands)
        whatItDoes += table.toolTip(command);
    describe(button, table.row(*commands.begin()).buttonName, whatItDoes);
}

} // namespace

void describeControls(const MainWindowControls &controls)
{
    auto &[view, sourceBox, renderButton, turnLeftButton, turnRightButton, angleReadout] = controls;
    const WindowCommandTable commands;
    describeButton(turnLeftButton, commands, {WindowCommand::TurnLeft, WindowCommand::QuarterTurnLeft});
    describeButton(turnRightButton, commands, {WindowCommand::TurnRight, WindowCommand::QuarterTurnRight});
    describeButton(renderButton, commands, {WindowCommand::Render});
    describe(angleReadout, ControlTexts::tr("Angle"),
             ControlTexts::tr("The angle the picture is turned by, in degrees: %1 and %2 change it, %3 asks for one")
                 .arg(commands.keyName(WindowCommand::TurnLeft), commands.keyName(WindowCommand::TurnRight),
                      commands.keyName(WindowCommand::TurnTo)));
    describe(sourceBox, ControlTexts::tr("Source picture"),
             ControlTexts::tr("The picture to turn: open another (%1), paste one (%2) or drop a picture file here")
                 .arg(commands.keyName(WindowCommand::Open), commands.keyName(WindowCommand::PastePicture)));
    // The view has no tooltip, which would cover the picture being looked at.
    view.setAccessibleName(ControlTexts::tr("Turned picture"));
    view.setAccessibleDescription(ControlTexts::tr("The picture turned by the angle, and the outline of its next turn"));

    platform::Control::setFocusOrder({&turnLeftButton, &renderButton, &turnRightButton});
}

void focusFirstControl(const MainWindowControls &controls)
{
    controls.renderButton.setFocus();
}

} // namespace window
