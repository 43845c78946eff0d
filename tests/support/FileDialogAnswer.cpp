/*
 * Answers file dialogs from a timer, which keeps firing in the event loop of a modal dialog while
 * the test waits for it. Each visible dialog takes the next path and leaves a record of what it
 * offered, and a second timer ends a wait that lasts too long.
 */
#include "FileDialogAnswer.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace testsupport {

FileDialogAnswer::FileDialogAnswer(QStringList paths, BeforeAnswer beforeAnswer)
    : m_paths(std::move(paths))
    , m_beforeAnswer(std::move(beforeAnswer))
{
    QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { answerIfUp(); });
    m_poll.start(20);
    m_giveUp.setSingleShot(true);
    // After ten seconds without a dialog, closes whatever modal widget is open so that a call
    // blocked on it can return.
    QObject::connect(&m_giveUp, &QTimer::timeout, &m_giveUp, [this] {
        m_poll.stop();
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    m_giveUp.start(10000);
}

void FileDialogAnswer::answerIfUp()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible()) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name) {
                ADD_FAILURE() << "the file dialog has no file name box";
                dialog->reject();
                return;
            }
            // The number of offers so far is the index of the next path. Past the end of the list
            // this gives an empty string, which cancels the dialog below.
            const QString path = m_paths.value(qsizetype(m_offers.size()));
            // Recorded before the dialog is touched, so it holds what the program itself proposed.
            m_offers.push_back(Offer{name->text(), dialog->directory().absolutePath(), dialog->nameFilters()});
            if (answered())
                m_poll.stop();
            // Each dialog starts the ten seconds afresh for the one after it.
            m_giveUp.start(10000);
            if (answered())
                m_giveUp.stop();
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            if (m_beforeAnswer)
                m_beforeAnswer(*dialog);
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
            return;
        }
}

} // namespace testsupport
