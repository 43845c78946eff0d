#include "E2eFixture.h"
#include "support/WindowTitles.h"

#include "support/ShownSession.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using e2e::Raster;

using testsupport::rasterOf;

const QStringList Clipboard{QStringLiteral("-selection"), QStringLiteral("clipboard")};

// The window's commands against the real X server: its clipboard (read and
// written by xclip, as another program would), its tooltips and its menu.
class CommandsE2eTest : public e2e::E2eTest
{
protected:
    // The PNG that xclip gets from the clipboard, once there is one.
    QImage clipboardPng() const
    {
        QImage png;
        for (int tries = 0; tries < 50 && png.isNull(); ++tries) {
            png = QImage::fromData(x.runTool(QStringLiteral("xclip"),
                                             Clipboard + QStringList{QStringLiteral("-t"), QStringLiteral("image/png"),
                                                                     QStringLiteral("-o")}),
                                   "PNG");
            if (png.isNull())
                QThread::msleep(100);
        }
        return png;
    }

    Raster viewNow() { return viewFrom(x.screenshot()); }

    // Waits until the view (outside the buttons) is `expected` again, or
    // until it differs from it if `differs`; true if it came to that.
    bool viewBecomes(const Raster &expected, bool differs = false)
    {
        const QImage shot = x.screenshotWhen(
            [&](const QImage &s) { return sameOutsideButtons(viewFrom(s), expected) != differs; });
        return sameOutsideButtons(viewFrom(shot), expected) != differs;
    }

    void mouseTo(QPoint inView)
    {
        const QPoint at = client.topLeft() + inView;
        x.runTool(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }
};

// Ctrl+C copies the view's pixels, the whole square, without the outline
// previewed on it: before a render, the start-up view worked out from the
// picture.
TEST_F(CommandsE2eTest, CtrlCPutsTheViewsPixelsOnTheClipboard)
{
    pressKeys({QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("ctrl+c")});
    const Raster expected = testsupport::expectedStartupView();

    const QByteArray targets = x.runTool(
        QStringLiteral("xclip"), Clipboard + QStringList{QStringLiteral("-t"), QStringLiteral("TARGETS"), QStringLiteral("-o")});
    EXPECT_TRUE(targets.contains("image/png")) << targets.toStdString();
    const QImage png = clipboardPng();
    ASSERT_EQ(png.size(), QSize(173, 173));
    // The whole view, beneath the buttons too.
    EXPECT_EQ(rasterOf(png), expected) << testsupport::describeDifferences(rasterOf(png), expected);
}

TEST_F(CommandsE2eTest, APngPutOnTheClipboardByXclipOpensWithCtrlV)
{
    const QImage picture = testsupport::patterned(140, 90);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(path));
    ASSERT_FALSE(x.runTool(QStringLiteral("xclip"),
                           Clipboard + QStringList{QStringLiteral("-t"), QStringLiteral("image/png"),
                                                   QStringLiteral("-i"), path})
                     .isNull());

    const QString before = windowId;
    pressKeys({QStringLiteral("ctrl+v")});
    windowId = x.waitForWindow(testsupport::titleShowing(QStringLiteral("Pasted picture")));
    ASSERT_FALSE(windowId.isEmpty()) << x.describe();
    EXPECT_EQ(windowId, before) << "the paste made another top-level window";
    client = x.windowGeometry(windowId);
    // The source box (144 x 94 outside) keeps its place; its client area
    // starts 2 pixels inside.
    const QPoint source = client.topLeft() + QPoint(288 + 2, 16 + 2);
    const QImage shot = x.screenshotWhen([&](const QImage &s) {
        return testsupport::colourAt(s, source.x() + 139, source.y() + 89) == testsupport::colourAt(picture, 139, 89);
    });
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int px = 0; px < picture.width(); ++px)
            wrong += testsupport::colourAt(shot, source.x() + px, source.y() + y) != testsupport::colourAt(picture, px, y);
    EXPECT_EQ(wrong, 0) << "source pixels differ from the pasted picture";
}

// What a render drew straight to the screen lies beneath the tooltip and
// the menu; when they close, X asks the window to repaint there, and Qt's
// backing store still holds it: nothing may be lost.
TEST_F(CommandsE2eTest, TooltipsAndMenusOverARenderedViewChangeNoPixel)
{
    QStringList keys;
    for (int i = 0; i < 15; ++i)
        keys << QStringLiteral("Left");
    keys << QStringLiteral("Return") << QStringLiteral("Left");
    pressKeys(keys);
    clickSequence(std::string(15, 'L') + "NL");
    const Raster expected = view();
    ASSERT_TRUE(viewBecomes(expected)) << "the render with an outline did not appear";

    const QPoint inView(86, 150);
    const struct
    {
        const char *what;
        std::function<void()> open;
        std::function<void()> close;
    } table[] = {
        {"tooltip of L", [&] { mouseTo(e2e::TurnLeftButtonCentre); }, [&] { mouseTo(inView); }},
        {"menu by right click",
         [&] {
             mouseTo(inView);
             x.runTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("3")});
         },
         [&] { x.runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}); }},
        {"menu by the Menu key", [&] { pressKeys({QStringLiteral("Menu")}); },
         [&] { x.runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}); }},
        {"menu by Shift+F10", [&] { pressKeys({QStringLiteral("shift+F10")}); },
         [&] { x.runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}); }},
    };
    for (const auto &row : table) {
        row.open();
        ASSERT_TRUE(viewBecomes(expected, true)) << row.what << " did not appear over the view";
        row.close();
        EXPECT_TRUE(viewBecomes(expected)) << row.what << ": "
                                           << differencesOutsideButtons(viewNow(), expected).size()
                                           << " view pixels differ once it closed";
    }
    // And they stay so.
    QThread::msleep(300);
    EXPECT_TRUE(sameOutsideButtons(viewNow(), expected));
}

} // namespace
