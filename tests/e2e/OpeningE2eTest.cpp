// The command line's picture on a real X server: the window is there while
// the picture still decodes, and says so in its title; Esc stops the
// decoding, and the same window shows the built-in photograph.
#include "ProgramEnvironment.h"
#include "support/WindowTitles.h"
#include "XSession.h"

#include "hostile/HostileFiles.h"
#include "support/FolderFiles.h"
#include "support/ShownSession.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(OpeningE2eTest, ASlowPictureGetsItsWindowAtOnceAndEscGivesTheBuiltInPhotograph)
{
    e2e::XSession x;
    ASSERT_TRUE(x.isRunning()) << "Xvfb did not start";
    QTemporaryDir folder;
    // A progressive JPEG that takes the decoder longer than it may.
    const QString path = testsupport::writeFile(
        folder, QStringLiteral("slow.jpg"),
        hostile::withLastScanRepeated(hostile::encoded(hostile::noise(512, 512).scaled(4096, 4096), "jpeg", true),
                                      2000));
    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), {path});
    ASSERT_TRUE(program.waitForStarted(10000));

    const QString window = x.waitForWindow(testsupport::titleShowing(QStringLiteral("Opening slow.jpg…")));
    ASSERT_FALSE(window.isEmpty()) << "no window while the picture decodes; " << x.describe();
    EXPECT_EQ(program.state(), QProcess::Running);
    // The server has no window manager: the window is given the focus.
    x.runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    x.runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});

    QElapsedTimer waited;
    waited.start();
    while (x.windowName(window) != testsupport::programTitle() && waited.elapsed() < 5000)
        QThread::msleep(50);
    EXPECT_EQ(x.windowName(window), testsupport::programTitle()) << "the same window, now the built-in photograph's";
    x.closeWindow(window);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardError(), QByteArray());
}

// The window is made, in German here, before the picture is known to be
// damaged: the terminal's line stays English all the same, as it always has.
TEST(OpeningE2eTest, TheTerminalLineStaysEnglishUnderAnotherLanguage)
{
    QTemporaryDir folder;
    const QByteArray png = testsupport::pngOf(testsupport::patterned(200, 150));
    const QString path = testsupport::writeFile(folder, QStringLiteral("cut.png"), png.left(png.size() / 2));
    QProcessEnvironment environment = e2e::programEnvironment(e2e::Display::Offscreen, folder.path());
    environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), {path});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardError())
                    .startsWith(QStringLiteral("kelvane-bitmap: cannot open picture '%1': the picture is damaged").arg(path)));
}

} // namespace
