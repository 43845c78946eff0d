#include "SaveFileDialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace platform {

SaveFileAnswer askForFileToSaveWithChoice(QWidget *parent, const SaveFileQuestion &question)
{
    QFileDialog dialog(parent, question.title, QFileInfo(question.suggestion).absolutePath(), question.filter);
    // Only Qt's own dialog can hold the list.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!question.chosenFilter.isEmpty())
        dialog.selectNameFilter(question.chosenFilter);
    dialog.selectFile(QFileInfo(question.suggestion).fileName());

    auto *label = new QLabel(question.choiceLabel, &dialog);
    auto *choices = new QComboBox(&dialog);
    choices->setObjectName(QStringLiteral("saveChoice"));
    choices->addItems(question.choices);
    label->setBuddy(choices);
    // Qt's dialog lays out its name and type rows in a grid: the list goes
    // in a row of its own below them.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(choices, row, 1);
    }

    SaveFileAnswer answer;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return answer;
    answer.path = dialog.selectedFiles().constFirst();
    answer.chosenFilter = dialog.selectedNameFilter();
    answer.choice = choices->currentIndex();
    return answer;
}

} // namespace platform
