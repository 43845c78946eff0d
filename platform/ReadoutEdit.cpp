#include "ReadoutEdit.h"

#include <QAccessible>

namespace platform {

ReadoutEdit::ReadoutEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    // It takes no focus: the window's keys (the arrows, Return) must reach
    // the window whatever the user clicked, and a render that hides the
    // focused button must not move the focus here and select the readout.
    setFocusPolicy(Qt::NoFocus);
    // A right click on it opens the window's menu, not a text menu whose
    // Ctrl+C would name the window's own Copy.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void ReadoutEdit::showText(const QString &text)
{
    const QVariant before = value();
    setText(text);
    setCursorPosition(0);
    const QVariant after = value();
    if (after.isValid() && after != before) {
        QAccessibleValueChangeEvent event(this, after);
        QAccessible::updateAccessibility(&event);
    }
}

QVariant ReadoutEdit::value() const
{
    const QString first = text().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    bool number = false;
    const qlonglong whole = first.toLongLong(&number);
    if (number)
        return whole;
    const double fraction = first.toDouble(&number);
    return number ? QVariant(fraction) : QVariant();
}

} // namespace platform
