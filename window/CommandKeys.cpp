/*
 * Gives each window command its list of key sequences, the first being the one keyName() turns
 * into text, so the order within a list matters. Commands that take a standard key from Qt go
 * through standardThenOwn(); the others return a fixed list. Every call builds its list anew.
 */
#include "CommandKeys.h"

namespace window {

namespace {

// Where Qt has no keys for the command, the result is `own` alone. Duplicates are dropped, since
// one sequence bound twice can make a shortcut ambiguous: if Qt gives just Ctrl+O, open() returns
// one entry, not two.
QList<QKeySequence> standardThenOwn(QKeySequence::StandardKey standard, const QList<QKeySequence> &own)
{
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

// Ctrl+= too: on many keyboards "+" needs Shift, and Ctrl+= is the same key.
QList<QKeySequence> CommandKeys::zoomIn()
{
    return standardThenOwn(QKeySequence::ZoomIn, {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
}

QList<QKeySequence> CommandKeys::zoomOut()
{
    return standardThenOwn(QKeySequence::ZoomOut, {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
}

QList<QKeySequence> CommandKeys::zoomToFit()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_0)};
}

QList<QKeySequence> CommandKeys::actualSize()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_1)};
}

QString keyName(const QList<QKeySequence> &keys)
{
    // For an empty list value(0) gives an empty sequence, and so an empty text, where at(0) would
    // be out of range.
    return keys.value(0).toString(QKeySequence::NativeText);
}

} // namespace window
