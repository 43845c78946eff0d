// The window's Save after a render offers what the batch's --crop keeps:
// the whole view, the turned picture's bounding box or the largest upright
// rectangle inside it. What is saved equals the batch's output for the same
// picture, angle and crop, made without a window ever shown.
#include "support/ExpectedView.h"
#include "support/FileDialogAnswer.h"
#include "support/ShownSession.h"

#include "batch/OnePictureRender.h"
#include "window/WindowCommandTable.h"

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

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
        // Steps down the list of what to keep with the arrow key, as a
        // user would.
        QStringList choices;
        const testsupport::FileDialogAnswer answer(saved, [&](QFileDialog &dialog) {
            auto *list = dialog.findChild<QComboBox *>(QStringLiteral("saveChoice"));
            ASSERT_TRUE(list) << "the dialog has no list of what to keep";
            for (int i = 0; i < list->count(); ++i)
                choices << list->itemText(i);
            list->setFocus();
            for (int i = 0; i < row.steps; ++i)
                QTest::keyClick(list, Qt::Key_Down);
        });
        shown.press(window::keysOf(window::WindowCommand::SaveView).front());
        ASSERT_TRUE(answer.answered()) << "no file dialog appeared";
        EXPECT_EQ(choices.size(), 3);
        const raster::Raster expected = batch::renderedView(testsupport::rasterOf(testsupport::patterned(60, 40)),
                                                            window::SourceBox::FitsPicture, 30, row.crop);
        const raster::Raster written = testsupport::rasterOf(QImage(saved));
        EXPECT_EQ(written, expected) << testsupport::describeDifferences(written, expected);
    }
}

} // namespace
