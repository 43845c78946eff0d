#include "ControlDescriptions.h"

#include "CommandKeys.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"

#include <QCoreApplication>

namespace window {

namespace {

// The translation context of the controls' names and descriptions.
struct ControlTexts
{
    Q_DECLARE_TR_FUNCTIONS(ControlDescriptions)
};

// The tooltip is also the description a screen reader reads.
void describe(platform::Control &control, const QString &name, const QString &whatItDoes)
{
    control.setAccessibleName(name);
    control.setAccessibleDescription(whatItDoes);
    control.setToolTip(whatItDoes);
}

QString withKey(const QString &text, const QList<QKeySequence> &keys)
{
    return QStringLiteral("%1 (%2)").arg(text, keyName(keys));
}

QString quarterTurn(const QList<QKeySequence> &keys)
{
    return ControlTexts::tr("; 90° at once with %1").arg(keyName(keys));
}

} // namespace

void describeControls(const MainWindowControls &controls)
{
    auto &[view, sourceBox, renderButton, turnLeftButton, turnRightButton, angleReadout] = controls;
    describe(turnLeftButton, ControlTexts::tr("Turn left"),
             withKey(ControlTexts::tr("Turn the outline 2° counter-clockwise, up to 360°"), CommandKeys::turnLeft()) +
                 quarterTurn(CommandKeys::quarterTurnLeft()));
    describe(turnRightButton, ControlTexts::tr("Turn right"),
             withKey(ControlTexts::tr("Turn the outline 2° clockwise"), CommandKeys::turnRight()) +
                 quarterTurn(CommandKeys::quarterTurnRight()));
    describe(renderButton, ControlTexts::tr("Render"),
             withKey(ControlTexts::tr("Draw the picture turned by the angle"), CommandKeys::render()));
    describe(angleReadout, ControlTexts::tr("Angle"),
             ControlTexts::tr("The angle the picture is turned by, in degrees: %1 and %2 change it, %3 asks for one")
                 .arg(keyName(CommandKeys::turnLeft()), keyName(CommandKeys::turnRight()),
                      keyName(CommandKeys::turnTo())));
    describe(sourceBox, ControlTexts::tr("Source picture"),
             ControlTexts::tr("The picture to turn: open another (%1), paste one (%2) or drop a picture file here")
                 .arg(keyName(CommandKeys::open()), keyName(CommandKeys::pastePicture())));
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
