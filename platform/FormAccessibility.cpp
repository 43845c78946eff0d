#include "FormAccessibility.h"

#include "ReadoutEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace platform {

namespace {

// A text box as static text with a value: Qt's own interface for a line
// edit calls it editable as well as read-only.
class ReadoutInterface final : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleValueInterface
{
public:
    explicit ReadoutInterface(ReadoutEdit *edit)
        : QAccessibleWidget(edit, QAccessible::StaticText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::ValueInterface && edit()->value().isValid())
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(kind);
    }

    // The text, which the user reads but cannot select or change.
    QString text(int start, int end) const override { return edit()->text().mid(start, end - start); }
    int characterCount() const override { return int(edit()->text().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // The number shown, which only the program changes.
    QVariant currentValue() const override { return edit()->value(); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return {}; }
    QVariant minimumStepSize() const override { return {}; }

private:
    ReadoutEdit *edit() const { return static_cast<ReadoutEdit *>(widget()); }
};

QAccessibleInterface *formInterface(const QString &className, QObject *object)
{
    if (auto *edit = dynamic_cast<ReadoutEdit *>(object))
        return new ReadoutInterface(edit);
    // A form's window is a plain top-level widget; Qt would present it as a
    // client area ("filler"), not as a window ("frame").
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->isWindow() && className == QLatin1String("QWidget"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void presentFormsAccessibly()
{
    QAccessible::installFactory(formInterface);
}

} // namespace platform
