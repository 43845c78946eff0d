/*
 * Lists the key sequences of each window command and picks the one to show for it. Commands with a
 * desktop standard take the platform's bindings first and append fixed keys; the others return a
 * fixed list. Order matters, because keyName() reads the first entry only.
 */
#include "CommandKeys.h"

namespace app {

namespace {

QList<QKeySequence> standardThenOwn(QKeySequence::StandardKey standard, const QList<QKeySequence> &own)
{
    // The platform may bind several keys or none; with none, the program's own key comes first and
    // is the one shown.
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    for (const QKeySequence &key : own)
        if (!keys.contains(key))
            keys << key;
    return keys;
}

} // namespace

QList<QKeySequence> CommandKeys::turnLeft()
{
    return {QKeySequence(Qt::Key_Left)};
}

QList<QKeySequence> CommandKeys::turnRight()
{
    return {QKeySequence(Qt::Key_Right)};
}

QList<QKeySequence> CommandKeys::quarterTurnLeft()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_Left)};
}

QList<QKeySequence> CommandKeys::quarterTurnRight()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_Right)};
}

QList<QKeySequence> CommandKeys::turnTo()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_T)};
}

QList<QKeySequence> CommandKeys::render()
{
    // Qt tells the main Return key from the keypad's Enter, so both are listed.
    return {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
}

QList<QKeySequence> CommandKeys::open()
{
    return standardThenOwn(QKeySequence::Open, {QKeySequence(Qt::CTRL | Qt::Key_O)});
}

QList<QKeySequence> CommandKeys::saveView()
{
    return standardThenOwn(QKeySequence::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)});
}

QList<QKeySequence> CommandKeys::copyView()
{
    return standardThenOwn(QKeySequence::Copy, {QKeySequence(Qt::CTRL | Qt::Key_C)});
}

QList<QKeySequence> CommandKeys::pastePicture()
{
    return standardThenOwn(QKeySequence::Paste, {QKeySequence(Qt::CTRL | Qt::Key_V)});
}

QList<QKeySequence> CommandKeys::quit()
{
    return standardThenOwn(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)});
}

QString keyName(const QList<QKeySequence> &keys)
{
    // value(0) yields an empty sequence for an empty list, so the name is then an empty string.
    return keys.value(0).toString(QKeySequence::NativeText);
}

} // namespace app
