/*
 * Shows a two-column table of commands and keys in a non-modal dialog that is made once per window
 * and then reused. The dialog is found again by its object name among the window's direct
 * children, so a later call refills the same table, sizes it and brings it to the front.
 */
#include "CommandListWindow.h"

#include "DialogFlags.h"
#include "Form.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace platform {

namespace {

constexpr const char *ListName = "commandList";

QDialog *makeListWindow(QWidget &over)
{
    auto *dialog = new QDialog(&over, smallDialogFlags());
    dialog->setObjectName(QString::fromLatin1(ListName));
    auto *layout = new QVBoxLayout(dialog);
    auto *table = new QTableWidget(0, 2, dialog);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setShowGrid(false);
    table->setWordWrap(false);
    layout->addWidget(table);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // Close has the reject role, so its click arrives as rejected; reject() hides the dialog
    // without deleting it, which lets the next call find it.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

} // namespace

void showCommandList(Form &form, const QString &title, const QString (&headings)[2],
                     const std::vector<CommandListLine> &lines)
{
    QWidget &window = *form.widget();
    auto *dialog = window.findChild<QDialog *>(QString::fromLatin1(ListName), Qt::FindDirectChildrenOnly);
    if (!dialog)
        dialog = makeListWindow(window);
    dialog->setWindowTitle(title);
    auto *table = dialog->findChild<QTableWidget *>();
    table->setHorizontalHeaderLabels({headings[0], headings[1]});
    // Rows must exist before setItem() can fill them; a shorter list drops the surplus rows, and
    // setItem() deletes the item it replaces.
    table->setRowCount(int(lines.size()));
    for (int row = 0; row < int(lines.size()); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(lines[std::size_t(row)].command));
        table->setItem(row, 1, new QTableWidgetItem(lines[std::size_t(row)].keys));
    }
    table->resizeColumnsToContents();
    // Every line in sight where the screen has room for it.
    const int width = table->horizontalHeader()->length() + 2 * table->frameWidth() + 24;
    const int height = table->verticalHeader()->length() + table->horizontalHeader()->height() + 2 * table->frameWidth();
    // With a content height of 900 the table asks for 600 and scrolls; with 200 it asks for 200.
    table->setMinimumSize(width, std::min(height, 600));
    dialog->adjustSize();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace platform
