#include "FailureBox.h"

#include "DialogFlags.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace platform {

void showFailureBox(QWidget *over, const QString &text, const QString &informativeText)
{
    // Titled with the program's name, whatever picture the window shows.
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, over);
    box.setWindowFlags(smallDialogFlags());
    box.setInformativeText(informativeText);
    box.exec();
}

} // namespace platform
