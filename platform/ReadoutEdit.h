#pragma once

#include <QLineEdit>
#include <QVariant>

namespace platform {

// The widget that shows a text box: a line edit that only shows its text.
class ReadoutEdit final : public QLineEdit
{
public:
    explicit ReadoutEdit(QWidget *parent);

    // Shows `text`; assistive technologies hear of a change of its value.
    void showText(const QString &text);

    // The number the text begins with, after any spaces, up to the first
    // space after it ("  -4 Degrees" gives -4); none if it begins otherwise.
    QVariant value() const;
};

} // namespace platform
