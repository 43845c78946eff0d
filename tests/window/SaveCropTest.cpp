// The window's Save after a render offers what the batch's --crop keeps:
// the whole view, the turned picture's bounding box or the largest upright
// rectangle inside it. What is saved equals the batch's output for the same
// picture, angle and crop, made without a window ever shown.
#include "support/ExpectedView.h"
#include "support/ShownSession.h"

#include "batch/OnePictureRender.h"
#include "window/WindowCommandTable.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers the next file dialog as a user would: steps down the list of what
// to keep `steps` times with the arrow key, types `path` and presses Return.
// Records whether the dialog had the list, and what it offered.
class CropDialogAnswer
{
public:
    CropDialogAnswer(QString path, int steps)
        : m_path(std::move(path))
        , m_steps(steps)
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

    bool answered = false;
    QStringList choices;

private:
    void answerIfUp()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible()) {
                m_poll.stop();
                m_giveUp.stop();
                answered = true;
                auto *list = dialog->findChild<QComboBox *>(QStringLiteral("saveChoice"));
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                if (!list || !name) {
                    dialog->reject();
                    return;
                }
                for (int i = 0; i < list->count(); ++i)
                    choices << list->itemText(i);
                list->setFocus();
                for (int i = 0; i < m_steps; ++i)
                    QTest::keyClick(list, Qt::Key_Down);
                name->setText(m_path);
                QTest::keyClick(name, Qt::Key_Return);
                return;
            }
    }

    QString m_path;
    int m_steps;
    QTimer m_poll;
    QTimer m_giveUp;
};

TEST(SaveCropTest, TheSavedCropEqualsTheBatchsOutput)
{
    QTemporaryDir folder;
    const QString picturePath = folder.filePath(QStringLiteral("cat.png"));
    ASSERT_TRUE(testsupport::patterned(60, 40).save(picturePath));
    const struct
    {
        const char *name;
        int steps;
        drawing::ViewCrop crop;
    } cases[] = {
        {"whole view", 0, drawing::ViewCrop::View},
        {"turned picture", 1, drawing::ViewCrop::Picture},
        {"inside", 2, drawing::ViewCrop::Inside},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        testsupport::ShownSession shown;
        ASSERT_TRUE(shown.ready());
        ASSERT_TRUE(shown.session.open(picturePath));
        shown.session.show();
        shown.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window()));
        // Rendered at 30 degrees, then an outline turned on past it: the
        // crop is the render's.
        for (int i = 0; i < 15; ++i)
            shown.press(window::keysOf(window::WindowCommand::TurnLeft).front());
        shown.press(window::keysOf(window::WindowCommand::Render).front());
        for (int i = 0; i < 5; ++i)
            shown.press(window::keysOf(window::WindowCommand::TurnLeft).front());

        const QString saved = folder.filePath(QStringLiteral("saved-%1.png").arg(row.steps));
        const CropDialogAnswer answer(saved, row.steps);
        shown.press(window::keysOf(window::WindowCommand::SaveView).front());
        ASSERT_TRUE(answer.answered) << "no file dialog appeared";
        EXPECT_EQ(answer.choices.size(), 3);
        const raster::Raster expected = batch::renderedView(testsupport::rasterOf(testsupport::patterned(60, 40)),
                                                            window::SourceBox::FitsPicture, 30, row.crop);
        const raster::Raster written = testsupport::rasterOf(QImage(saved));
        EXPECT_EQ(written, expected) << testsupport::describeDifferences(written, expected);
    }
}

} // namespace
