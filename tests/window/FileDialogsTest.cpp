#include "support/WindowTitles.h"
#include "support/FileDialogAnswer.h"
#include "support/ExpectedView.h"
#include "support/ShownSession.h"

#include "batch/OnePictureRender.h"
#include "pictures/WritableFormats.h"
#include "platform/PictureBox.h"
#include "window/BuiltInPicture.h"
#include "window/MainWindow.h"
#include "window/PictureSession.h"
#include "window/WindowCommandTable.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A session on a picture opened from cat.png, shown and active.
class FileDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::patterned(60, 40).save(picturePath));
        ASSERT_TRUE(shown.ready());
        ASSERT_TRUE(shown.session.open(picturePath));
        shown.session.show();
        shown.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window()));
        shown.errors.clear();
    }

    void press(const QList<QKeySequence> &keys) { shown.press(keys.front()); }

    // Saves with Ctrl+S, proposing `proposedName`, and copies with Ctrl+C;
    // both must give `expected`.
    void expectSaveAndCopyGive(const raster::Raster &expected, const QString &proposedName)
    {
        const QString saved = folder.filePath(QStringLiteral("render.png"));
        const testsupport::FileDialogAnswer answer(saved);
        press(window::keysOf(window::WindowCommand::SaveView));
        ASSERT_TRUE(answer.answered()) << "no file dialog appeared";
        EXPECT_EQ(answer.offer().proposedName, proposedName);
        EXPECT_EQ(testsupport::rasterOf(QImage(saved)), expected);

        // The dialog took the focus: the window has it back first.
        shown.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window()));
        press(window::keysOf(window::WindowCommand::CopyView));
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(copied && copied->hasImage()) << "nothing was copied";
        EXPECT_EQ(testsupport::rasterOf(qvariant_cast<QImage>(copied->imageData())), expected);
    }

    QTemporaryDir folder;
    const QString picturePath = folder.filePath(QStringLiteral("cat.png"));
    testsupport::ShownSession shown;
};

// Save proposes the picture's name with the angle, beside it, and offers
// every format that can be written, PNG first.
TEST_F(FileDialogsTest, SaveProposesThePicturesNameWithTheAngleAndEveryFormat)
{
    for (int i = 0; i < 15; ++i)
        press(window::keysOf(window::WindowCommand::TurnLeft));
    const testsupport::FileDialogAnswer cancel(QString{});
    press(window::keysOf(window::WindowCommand::SaveView));
    ASSERT_TRUE(cancel.answered()) << "no file dialog appeared";
    EXPECT_EQ(cancel.offer().proposedName, QStringLiteral("cat-30.png"));
    EXPECT_EQ(QDir(cancel.offer().folder), QDir(folder.path()));
    const QStringList filters = cancel.offer().nameFilters;
    EXPECT_EQ(filters.front(), QStringLiteral("PNG picture (*.png)"));
    EXPECT_EQ(filters.back(), QStringLiteral("All files (*)"));
    for (const QByteArray &format : QImageWriter::supportedImageFormats()) {
        ASSERT_TRUE(pictures::isWritableFormat(format));
        EXPECT_TRUE(filters.contains(QStringLiteral("%1 picture (*.%2)").arg(QString::fromLatin1(format.toUpper()),
                                                                              QString::fromLatin1(format))))
            << format.constData();
    }
}

// After a render, Save and Copy give the render: a later outline is a
// preview and is never saved or copied, and the name proposed carries the
// render's angle. The render to compare with is the batch's, made without a
// window ever shown.
TEST_F(FileDialogsTest, SaveAndCopyGiveTheRenderWithoutALaterOutline)
{
    for (int i = 0; i < 15; ++i)
        press(window::keysOf(window::WindowCommand::TurnLeft));
    press(window::keysOf(window::WindowCommand::Render));
    for (int i = 0; i < 47; ++i)
        press(window::keysOf(window::WindowCommand::TurnLeft));
    ASSERT_EQ(shown.session.window().state().angle, 124);
    const raster::Raster expected = batch::renderedView(testsupport::rasterOf(testsupport::patterned(60, 40)),
                                                        window::SourceBox::FitsPicture, 30);
    expectSaveAndCopyGive(expected, QStringLiteral("cat-30.png"));
}

// A system repaint (here a resize by the user) turns the render on the
// screen black, but Save and Copy still give the render, as the batch
// draws it.
TEST_F(FileDialogsTest, SaveAndCopyGiveTheRenderAfterASystemRepaintTurnedItBlack)
{
    for (int i = 0; i < 5; ++i)
        press(window::keysOf(window::WindowCommand::TurnRight));
    press(window::keysOf(window::WindowCommand::Render));
    shown.window()->resize(shown.window()->size() + QSize(60, 40));
    QTest::qWait(50);
    const raster::Raster expected = batch::renderedView(testsupport::rasterOf(testsupport::patterned(60, 40)),
                                                        window::SourceBox::FitsPicture, -10);
    ASSERT_NE(shown.session.window().controls().view.shown().raster(), expected) << "the repaint kept the render";
    expectSaveAndCopyGive(expected, QStringLiteral("cat-minus10.png"));
}

// Before any render they give the view as it is, again without the
// outline; a negative angle is named with its sign spelt out.
TEST_F(FileDialogsTest, BeforeARenderSaveGivesTheViewWithoutTheOutline)
{
    press(window::keysOf(window::WindowCommand::TurnRight));
    press(window::keysOf(window::WindowCommand::TurnRight));
    const QString saved = folder.filePath(QStringLiteral("view.png"));
    const testsupport::FileDialogAnswer answer(saved);
    press(window::keysOf(window::WindowCommand::SaveView));
    ASSERT_TRUE(answer.answered()) << "no file dialog appeared";
    EXPECT_EQ(answer.offer().proposedName, QStringLiteral("cat-minus4.png"));
    // The view without an outline: a window of the same picture, loaded and
    // never turned.
    window::MainWindow untouched(testsupport::rasterOf(testsupport::patterned(60, 40)), window::SourceBox::FitsPicture);
    untouched.load();
    EXPECT_EQ(testsupport::rasterOf(QImage(saved)), untouched.controls().view.shown().raster());
    EXPECT_NE(shown.session.window().controls().view.shown().raster(), untouched.controls().view.shown().raster())
        << "no outline was shown";
}

// A picture from no file (standard input names only the title) is offered
// as "turned-ANGLE.png" in the folder last used.
TEST(SaveProposalTest, APictureFromNoFileIsOfferedAsTurnedInTheLastFolder)
{
    QTemporaryDir folder;
    const QString opened = folder.filePath(QStringLiteral("cat.png"));
    ASSERT_TRUE(testsupport::patterned(60, 40).save(opened));
    // Started from a file: its folder is the last used.
    const window::PictureSession fromFile(testsupport::rasterOf(testsupport::patterned(60, 40)),
                                       window::SourceBox::FitsPicture, opened);
    window::PictureSession fromInput(window::builtInPicture(), window::SourceBox::FitsPicture, QStringLiteral("standard input"));
    fromInput.show();
    QWidget *window = fromInput.window().form().widget();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const testsupport::FileDialogAnswer cancel(QString{});
    const QKeyCombination save = window::keysOf(window::WindowCommand::SaveView).front()[0];
    QTest::keyClick(window, save.key(), save.keyboardModifiers());
    ASSERT_TRUE(cancel.answered()) << "no file dialog appeared";
    EXPECT_EQ(cancel.offer().proposedName, QStringLiteral("turned-0.png"));
    EXPECT_EQ(QDir(cancel.offer().folder), QDir(folder.path()));
}

// A save that fails says why, then asks again: the second answer saves.
TEST_F(FileDialogsTest, AFailedSaveSaysWhyAndAsksAgain)
{
    const QString nowhere = folder.filePath(QStringLiteral("no such folder/view.png"));
    const QString saved = folder.filePath(QStringLiteral("view.bmp"));
    const testsupport::FileDialogAnswer answers(QStringList{nowhere, saved});
    press(window::keysOf(window::WindowCommand::SaveView));
    ASSERT_TRUE(answers.answered()) << answers.offers().size() << " dialogs";
    EXPECT_EQ(shown.errors, QStringList{QStringLiteral("Cannot save “view.png”. Its folder does not exist.")});
    EXPECT_TRUE(QFileInfo(saved).isFile());
}

// The open dialog starts in the folder a picture last came from, in a later
// session too.
TEST_F(FileDialogsTest, TheOpenDialogStartsWhereThePictureCameFrom)
{
    testsupport::ShownSession later;
    ASSERT_TRUE(later.ready());
    const testsupport::FileDialogAnswer cancel(QString{});
    later.press(window::keysOf(window::WindowCommand::Open).front());
    ASSERT_TRUE(cancel.answered()) << "no file dialog appeared";
    EXPECT_EQ(QDir(cancel.offer().folder), QDir(folder.path()));
}

// Failures are told in a box titled with the program's name: what failed,
// and why in plain words.
TEST(FailureDialogTest, SaysWhatFailedAndWhyInPlainWords)
{
    window::PictureSession session(window::builtInPicture(), window::SourceBox::AsDefined);
    session.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(session.window().form().widget()));
    QTemporaryDir folder;
    QFile notes(folder.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("just some notes\n");
    notes.close();
    const testsupport::DialogCanceller dialogs;
    EXPECT_FALSE(session.open(notes.fileName()));
    EXPECT_EQ(dialogs.titles(), QStringList{testsupport::programTitle()});
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Cannot open “notes.png”.")});
    EXPECT_EQ(dialogs.informativeTexts(), QStringList{QStringLiteral("The file is not a picture.")});
}

} // namespace
