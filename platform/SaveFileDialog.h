#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// A file dialog for saving that also asks one choice beside the name: a
// labelled list under the file type, its first entry chosen to start with.
struct SaveFileQuestion
{
    QString title;
    // Name filters, separated by ";;", and the one chosen to start with.
    QString filter;
    QString chosenFilter;
    // The path proposed.
    QString suggestion;
    QString choiceLabel;
    QStringList choices;
};

struct SaveFileAnswer
{
    // Empty if the user cancelled.
    QString path;
    QString chosenFilter;
    // The index of the entry of `choices` chosen.
    int choice = 0;
};

// Asks it over `parent` in Qt's own file dialog, the one that can hold the
// list, and returns when it is answered.
SaveFileAnswer askForFileToSaveWithChoice(QWidget *parent, const SaveFileQuestion &question);

} // namespace platform
