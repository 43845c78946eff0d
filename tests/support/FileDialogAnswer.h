#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

namespace testsupport {

// Answers the next file dialog with `path`, typed into its file name box as
// a user would: a timer looks for the dialog from the event loop that the
// dialog's own keeps running. An empty path cancels the dialog. After ten
// seconds it gives up and closes whatever modal window is up, so that a
// dialog that never comes or never goes cannot hang the test. Both timers go
// with the helper. It records what the dialog offered before the answer.
class FileDialogAnswer
{
public:
    explicit FileDialogAnswer(QString path);

    bool answered() const { return m_answered; }
    // The name the dialog proposed, its folder and its name filters.
    const QString &proposedName() const { return m_proposedName; }
    const QString &folder() const { return m_folder; }
    const QStringList &nameFilters() const { return m_nameFilters; }

private:
    void answerIfUp();

    QString m_path;
    bool m_answered = false;
    QString m_proposedName;
    QString m_folder;
    QStringList m_nameFilters;
    QTimer m_poll;
    QTimer m_giveUp;
};

} // namespace testsupport
