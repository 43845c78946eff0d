/*
 * Drives copy and paste through the window's keys and checks the system clipboard on one side and
 * the source box, angle, view and error messages on the other. Expected pictures come from a
 * second window that is never shown, or from a copy of the view taken beforehand. The clipboard is
 * shared by the whole process, so each test fills it itself before it pastes or compares.
 */
#include "support/ExpectedView.h"
#include "support/ShownSession.h"

#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "window/BuiltInPicture.h"
#include "window/MainWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::clipboardPng;
using testsupport::pngOf;
using testsupport::putOnClipboard;
using testsupport::rasterOf;

// One bit a pixel keeps a picture just over the side limit tiny: 16385 by 1 takes about 2 KB. The
// fill is needed because a new QImage's pixels are uninitialised.
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_Mono);
    image.fill(0);
    return image;
}

class ClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(shown.ready()); }

    // A reference to the live picture, so a test that compares before with after has to take a
    // copy.
    const raster::Raster &view() { return shown.controls().view.shown().raster(); }
    // An outline at 32 degrees over a render at 30.
    void drawSomething()
    {
        // Each press adds 2 degrees, so 15 reach 30; the one after the render makes 32.
        for (int i = 0; i < 15; ++i)
            shown.press(QKeySequence(Qt::Key_Left));
        shown.press(QKeySequence(Qt::Key_Return));
        shown.press(QKeySequence(Qt::Key_Left));
    }

    testsupport::ShownSession shown;
};

// The render drawSomething() makes, from a window that is never shown; the
// outline drawn after it is never part of what is copied.
raster::Raster somethingDrawnElsewhere()
{
    window::MainWindow hidden(window::builtInPicture());
    hidden.load();
    for (int i = 0; i < 15; ++i)
        hidden.controls().turnLeftButton.click();
    hidden.controls().renderButton.click();
    return hidden.controls().view.shown().raster();
}

// Copies a view that has an outline over its render, and expects the render alone, both on the
// clipboard and in the source box after pasting it back.
TEST_F(ClipboardTest, CopyThenPasteRoundTripsTheViewExactly)
{
    drawSomething();
    const raster::Raster drawn = somethingDrawnElsewhere();
    shown.press(QKeySequence(Qt::CTRL | Qt::Key_C));

    // The clipboard offers the picture twice, as PNG bytes and as an image, and a program may
    // paste either, so both are checked.
    const QImage copied = QImage::fromData(clipboardPng(), "PNG");
    EXPECT_EQ(rasterOf(copied), drawn) << "the clipboard's PNG is not the view";
    EXPECT_EQ(rasterOf(qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData())), drawn)
        << "the clipboard's image is not the view";

    shown.press(QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_TRUE(shown.errors.isEmpty()) << shown.errors.join(QLatin1Char('\n')).toStdString();
    // Looked up only after the paste, since a reference taken earlier could belong to a window the
    // paste has replaced.
    const platform::PictureBox &sourceBox = shown.controls().sourceBox;
    EXPECT_EQ(sourceBox.shown().raster(), drawn) << testsupport::describeDifferences(sourceBox.shown().raster(), drawn);
    EXPECT_EQ(shown.session.window().state().angle, 0);
}

// Each refusal is one message, and the window, angle and view stay.
TEST_F(ClipboardTest, PasteRefusesWhatIsNoPictureOrTooLargeAndChangesNothing)
{
    const QByteArray png = pngOf(testsupport::patterned(30, 20));
    const struct
    {
        const char *name;
        // Run just before the row's paste, so that each row replaces what the one before left on
        // the clipboard.
        std::function<void()> fill;
        // What the dialog says why, in plain words.
        QString reason;
    } table[] = {
        {"text", [] { QGuiApplication::clipboard()->setText(QStringLiteral("some words")); },
         QStringLiteral("The clipboard holds no picture.")},
        {"nothing", [] { QGuiApplication::clipboard()->clear(); }, QStringLiteral("The clipboard holds no picture.")},
        {"too wide", [] { putOnClipboard(QStringLiteral("image/png"), pngOf(blank(16385, 1))); },
         QStringLiteral("The picture is 16385 × 1 pixels; the largest that can be opened is 16384 on a side and 100 million pixels.")},
        {"too large an image",
         [] { QGuiApplication::clipboard()->setImage(blank(1, 16385)); },
         QStringLiteral("The picture is 1 × 16385 pixels; the largest that can be opened is 16384 on a side and 100 million pixels.")},
        {"words said to be a PNG", [] { putOnClipboard(QStringLiteral("image/png"), "some words"); },
         QStringLiteral("The file is not a picture.")},
        {"a PNG cut short", [&] { putOnClipboard(QStringLiteral("image/png"), png.left(png.size() / 2)); },
         QStringLiteral("The file is damaged or incomplete.")},
    };
    // Moves the angle from 0 to 2 and draws an outline, so that a paste that wrongly started
    // afresh would show in both.
    shown.press(QKeySequence(Qt::Key_Left));
    const raster::Raster before = view();
    const window::MainWindow *window = &shown.session.window();
    for (const auto &row : table) {
        // Cleared for each row, so that the count of one below is this paste's alone.
        shown.errors.clear();
        row.fill();
        shown.press(QKeySequence(Qt::CTRL | Qt::Key_V));
        ASSERT_EQ(shown.errors.size(), 1) << row.name;
        EXPECT_EQ(shown.errors.front(), QStringLiteral("Cannot paste the picture. ") + row.reason)
            << row.name << ": " << shown.errors.front().toStdString();
        EXPECT_EQ(&shown.session.window(), window) << row.name;
        EXPECT_EQ(shown.session.window().state().angle, 2) << row.name;
        EXPECT_EQ(view(), before) << row.name;
    }
}

// Turns once more before rendering, so the view differs from the copied one, and a render that
// wrote to the clipboard would change its bytes.
TEST_F(ClipboardTest, RenderLeavesTheClipboardAsCopyLeftIt)
{
    shown.press(QKeySequence(Qt::Key_Left));
    shown.press(QKeySequence(Qt::CTRL | Qt::Key_C));
    const QStringList formats = QGuiApplication::clipboard()->mimeData()->formats();
    const QByteArray copied = clipboardPng();
    ASSERT_FALSE(copied.isEmpty());

    shown.press(QKeySequence(Qt::Key_Left));
    shown.press(QKeySequence(Qt::Key_Return));
    // Guards against an empty pass: had the key rendered nothing, the clipboard would be unchanged
    // anyway.
    ASSERT_FALSE(shown.controls().view.AutoRedraw()) << "no render happened";
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), formats);
    EXPECT_EQ(clipboardPng(), copied);
}

} // namespace
