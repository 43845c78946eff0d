#include "BatchProgram.h"
#include "support/WindowTitles.h"
#include "E2eFixture.h"
#include "ProgramEnvironment.h"

#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"
#include "support/ShownSession.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using e2e::ButtonAreas;
using e2e::E2eTest;
using e2e::TurnLeftButtonCentre;
using e2e::TurnRightButtonCentre;
using e2e::RenderButtonCentre;
using e2e::Title;
using raster::Raster;

TEST_F(E2eTest, StartupWindowShowsTheViewSourceAndTitle)
{
    EXPECT_EQ(x.windowName(windowId), Title);
    EXPECT_EQ(client.size(), QSize(446, 276));

    const QImage shot = x.screenshot();
    const Raster expected = testsupport::expectedStartupView();
    const Raster shown = viewFrom(shot);
    EXPECT_TRUE(sameOutsideButtons(shown, expected)) << differencesOutsideButtons(shown, expected).size()
                                                     << " view pixels differ";

    // The source box's client area starts at (290, 18) with the picture.
    const QImage source = testsupport::builtInImage();
    int wrong = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 133; ++x)
            wrong += testsupport::colourAt(shot, client.x() + 290 + x, client.y() + 18 + y) !=
                     testsupport::colourAt(source, x, y);
    EXPECT_EQ(wrong, 0) << "source pixels differ";
}

// The desktop ties the window to its launcher by WM_CLASS: its class is
// what the desktop entry's StartupWMClass names.
TEST_F(E2eTest, TheWindowsClassIsTheDesktopEntrysStartupWMClass)
{
    QFile entry(QStringLiteral(KELVANE_DESKTOP_ENTRY));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    QString startupClass;
    for (const QByteArray &line : entry.readAll().split('\n'))
        if (line.startsWith("StartupWMClass="))
            startupClass = QString::fromUtf8(line.mid(int(qstrlen("StartupWMClass="))));
    ASSERT_FALSE(startupClass.isEmpty()) << "the desktop entry has no StartupWMClass";
    // WM_CLASS(STRING) = "instance", "class"
    const QString wmClass = QString::fromUtf8(
        x.runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, QStringLiteral("WM_CLASS")}));
    EXPECT_TRUE(wmClass.trimmed().endsWith(QStringLiteral(", \"%1\"").arg(startupClass))) << wmClass.toStdString();
}

TEST_F(E2eTest, ClosingTheWindowEndsTheProgramWithStatusZero)
{
    x.closeWindow(windowId);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(E2eTest, ClickingLInvertsExactlyTheOutlinesPixels)
{
    const Raster before = viewFrom(x.screenshot());
    const Raster after = clickAndWait(TurnLeftButtonCentre, before);

    clickTurnLeft();
    const std::vector<QPoint> outline = testsupport::differences(view(), testsupport::expectedStartupView());
    ASSERT_FALSE(outline.empty());

    EXPECT_EQ(differencesOutsideButtons(after, before), outline);
    for (const QPoint &p : outline)
        ASSERT_EQ(after.pixel(p.x(), p.y()), raster::inverted(before.pixel(p.x(), p.y()))) << p.x() << "," << p.y();
}

TEST_F(E2eTest, RenderShowsTheTurnedPictureAndKeepsTheClipboard)
{
    const QByteArray copied("what the user copied before the render");
    const QStringList clipboard{QStringLiteral("-selection"), QStringLiteral("clipboard")};
    ASSERT_FALSE(x.runTool(QStringLiteral("xclip"), clipboard + QStringList{QStringLiteral("-i")}, copied).isNull());

    Raster shown = viewFrom(x.screenshot());
    for (int i = 0; i < 15; ++i)
        shown = clickAndWait(TurnLeftButtonCentre, shown);
    shown = clickAndWait(RenderButtonCentre, shown);

    clickSequence(std::string(15, 'L') + "N");
    const Raster &expected = view();
    // The render is drawn in one go, but let the screen settle on it.
    shown = viewFrom(x.screenshotWhen([&](const QImage &s) { return sameOutsideButtons(viewFrom(s), expected); }));
    EXPECT_TRUE(sameOutsideButtons(shown, expected))
        << differencesOutsideButtons(shown, expected).size() << " view pixels differ";

    EXPECT_EQ(x.runTool(QStringLiteral("xclip"), clipboard + QStringList{QStringLiteral("-o")}), copied);

    // A system repaint of the view (here: the window is resized) loses what
    // the render drew straight to the screen.
    x.runTool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), windowId, QStringLiteral("500"),
                                          QStringLiteral("320")});
    const Raster black(173, 173, raster::Black);
    shown = viewFrom(x.screenshotWhen([&](const QImage &s) { return sameOutsideButtons(viewFrom(s), black); }));
    EXPECT_TRUE(sameOutsideButtons(shown, black)) << differencesOutsideButtons(shown, black).size()
                                                  << " view pixels are not black after the repaint";
}

// After a render the buttons lie over the rendered pixels: hovering,
// pressing and releasing them repaints them, and must erase nothing. The
// expectation is the batch render at the same angle, a separate run of the
// program that never shows a window.
TEST_F(E2eTest, HoveringTheButtonsAfterARenderKeepsTheRenderAndCtrlSSavesIt)
{
    constexpr int angle = 54; // the render reaches beneath "Ren"
    QTemporaryDir folder;
    const QString batchPath = folder.filePath(QStringLiteral("batch.png"));
    ASSERT_EQ(e2e::runBatchProgram({QStringLiteral("--angle"), QString::number(angle), QStringLiteral("--output"), batchPath},
                              folder.path())
                  .status,
              0);
    const QImage batchImage(batchPath);
    ASSERT_EQ(batchImage.size(), QSize(173, 173));
    Raster expected(173, 173);
    for (int y = 0; y < 173; ++y)
        for (int px = 0; px < 173; ++px)
            expected.setPixel(px, y, testsupport::colourAt(batchImage, px, y));
    const auto differing = [&](const Raster &shown) { return testsupport::differences(shown, expected).size(); };

    // The server has no window manager: the window is given the keyboard
    // focus, then 27 steps of "L" and Return.
    QStringList keys(angle / 2, QStringLiteral("Left"));
    keys << QStringLiteral("Return");
    pressKeys(keys);
    Raster shown = viewFrom(x.screenshotWhen([&](const QImage &s) { return sameOutsideButtons(viewFrom(s), expected); }));
    ASSERT_TRUE(sameOutsideButtons(shown, expected)) << differencesOutsideButtons(shown, expected).size()
                                                     << " view pixels differ from the batch render";

    // Hover each button and leave it for the view, where pressKeys left the
    // pointer; press "Ren" and release away from it.
    const QPoint inView = client.topLeft() + QPoint(86, 150);
    const auto mouse = [&](QStringList arguments) { x.runTool(QStringLiteral("xdotool"), arguments); };
    for (const QPoint centre : {TurnLeftButtonCentre, RenderButtonCentre, TurnRightButtonCentre}) {
        const QPoint on = client.topLeft() + centre;
        mouse({QStringLiteral("mousemove"), QString::number(on.x()), QString::number(on.y()),
               QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("mousemove"),
               QString::number(inView.x()), QString::number(inView.y()), QStringLiteral("sleep"),
               QStringLiteral("0.1")});
    }
    const QPoint onRender = client.topLeft() + RenderButtonCentre;
    mouse({QStringLiteral("mousemove"), QString::number(onRender.x()), QString::number(onRender.y()),
           QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.1"),
           QStringLiteral("mousemove"), QString::number(inView.x()), QString::number(inView.y()),
           QStringLiteral("mouseup"), QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.2")});

    shown = viewFrom(x.screenshot());
    EXPECT_TRUE(sameOutsideButtons(shown, expected)) << differencesOutsideButtons(shown, expected).size()
                                                     << " view pixels beside the buttons differ after hovering";
    // The buttons' rounded corners let the view show through.
    for (const QRect &area : ButtonAreas)
        for (const QPoint corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
            EXPECT_EQ(shown.pixel(corner.x(), corner.y()), expected.pixel(corner.x(), corner.y()))
                << "corner " << corner.x() << "," << corner.y();

    // Ctrl+S saves the view, beneath the buttons too.
    const QString savedPath = folder.filePath(QStringLiteral("saved.png"));
    x.runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+s")});
    ASSERT_FALSE(x.waitForWindow(testsupport::titleShowing(QStringLiteral("Save view as"))).isEmpty());
    x.runTool(QStringLiteral("xdotool"), {QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("key"),
                                          QStringLiteral("ctrl+a"), QStringLiteral("type"), savedPath});
    x.runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    QImage saved;
    for (int tries = 0; tries < 100 && saved.isNull(); ++tries) {
        QThread::msleep(100);
        saved = QImage(savedPath);
    }
    ASSERT_EQ(saved.size(), QSize(173, 173)) << "nothing saved at " << savedPath.toStdString();
    Raster savedView(173, 173);
    for (int y = 0; y < 173; ++y)
        for (int px = 0; px < 173; ++px)
            savedView.setPixel(px, y, testsupport::colourAt(saved, px, y));
    EXPECT_EQ(differing(savedView), 0u) << testsupport::describeDifferences(savedView, expected);
}

// The program started with a picture file of its user's.
class E2ePictureTest : public E2eTest
{
protected:
    static QImage picture()
    {
        QImage image(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                image.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
        return image;
    }

    QStringList arguments() override
    {
        const QString path = folder.filePath(QStringLiteral("user picture.png"));
        picture().save(path);
        return {path};
    }
    // The file's name, then the program's, as Qt writes a window's file path.
    QString title() override { return testsupport::titleShowing(QStringLiteral("user picture.png")); }

    QTemporaryDir folder;
};

TEST_F(E2ePictureTest, StartsWithThePictureCopiedIntoTheMiddleOfTheView)
{
    // The source box is 304 x 204 outside: the diagonal 366.10 gives a view of
    // 366, and the copy lands at round(182.05 - 150) = 32, round(182.05 - 100)
    // = 82, 198 rows of it (the box's height less 6).
    constexpr int side = 366;
    const QImage shot = x.screenshotWhen([&](const QImage &s) { return viewFrom(s, side).pixel(183, 183) != 0; });
    const Raster shown = viewFrom(shot, side);
    const QImage source = picture();
    int wrong = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The buttons on this view: "Ren" at 366 / 2 - 33 / 2 = 166.5,
            // which goes to 166, and "R" at 366 - 17.
            const QRect buttons[] = {QRect(0, 0, 17, 17), QRect(166, 0, 33, 17), QRect(349, 0, 17, 17)};
            if (std::any_of(std::begin(buttons), std::end(buttons), [&](QRect area) { return area.contains(x, y); }))
                continue;
            const bool copied = x >= 32 && x < 332 && y >= 82 && y < 82 + 198;
            const raster::Colour expected = copied ? testsupport::colourAt(source, x - 32, y - 82) : raster::Black;
            wrong += shown.pixel(x, y) != expected;
        }
    EXPECT_EQ(wrong, 0) << "view pixels differ";
    // The source box moved right of the larger view, keeping its distance.
    EXPECT_EQ(testsupport::colourAt(shot, client.x() + side + 115 + 2, client.y() + 16 + 2),
              testsupport::colourAt(source, 0, 0));
}

// The program asked to open what it cannot: one line on stderr, status 2,
// no window.
// Started from a file manager with a damaged picture, the program says why
// in a dialog, not only on a terminal nobody sees; once the dialog is
// closed it ends with status 2, its line on stderr as before.
TEST(RefusedStartTest, ADamagedPictureShowsADialogThenEndsWithStatusTwo)
{
    e2e::XSession x;
    ASSERT_TRUE(x.isRunning()) << "Xvfb did not start";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cut.png"));
    const QByteArray png = testsupport::pngOf(testsupport::patterned(200, 150));
    QFile cut(path);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(png.left(png.size() / 2));
    cut.close();

    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), {path});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString dialog = x.waitForWindow(Title);
    ASSERT_FALSE(dialog.isEmpty()) << "no dialog";
    EXPECT_EQ(program.state(), QProcess::Running) << "the program did not wait for the dialog";
    x.closeWindow(dialog);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardError())
                    .startsWith(QStringLiteral("kelvane-bitmap: cannot open picture '%1': ").arg(path)));
}

TEST(RefusedStartTest, BadPicturesAndArgumentsEndWithStatusTwoAndOneMessage)
{
    QTemporaryDir folder;
    QFile text(folder.filePath(QStringLiteral("notes.bmp")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just some notes\n");
    text.close();
    const struct
    {
        QStringList arguments;
        QString message;
    } table[] = {
        {{folder.filePath(QStringLiteral("missing.png"))},
         QStringLiteral("kelvane-bitmap: cannot open picture '%1': no such file").arg(folder.filePath(QStringLiteral("missing.png")))},
        {{folder.path()}, QStringLiteral("kelvane-bitmap: cannot open picture '%1': it is a folder").arg(folder.path())},
        {{text.fileName()},
         QStringLiteral("kelvane-bitmap: cannot open picture '%1': not a picture Qt can read").arg(text.fileName())},
        {{QStringLiteral("--no-such-option")}, QStringLiteral("kelvane-bitmap: unknown option '--no-such-option'\nTry 'kelvane-bitmap --help'.")},
        // Not the built-in photograph.
        {{QString()}, QStringLiteral("kelvane-bitmap: cannot open picture '': the name is empty\nTry 'kelvane-bitmap --help'.")},
    };
    for (const auto &row : table) {
        QProcess program;
        program.setProcessEnvironment(e2e::programEnvironment(e2e::Display::Offscreen, folder.path()));
        program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), row.arguments);
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitCode(), 2) << row.message.toStdString();
        EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardError()).trimmed(), row.message);
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

} // namespace
