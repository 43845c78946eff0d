#include "FileDialogAnswer.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace testsupport {

FileDialogAnswer::FileDialogAnswer(QString path)
    : m_path(std::move(path))
{
    QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { answerIfUp(); });
    m_poll.start(20);
    m_giveUp.setSingleShot(true);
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
            m_poll.stop();
            m_giveUp.stop();
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name) {
                ADD_FAILURE() << "the file dialog has no file name box";
                dialog->reject();
                return;
            }
            m_proposedName = name->text();
            m_folder = dialog->directory().absolutePath();
            m_nameFilters = dialog->nameFilters();
            m_answered = true;
            if (m_path.isEmpty()) {
                dialog->reject();
                return;
            }
            name->setText(m_path);
            QTest::keyClick(name, Qt::Key_Return);
            return;
        }
}

} // namespace testsupport
