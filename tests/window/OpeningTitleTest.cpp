// Opening is never silent: while a picture decodes, the title says
// "Opening NAME…" (the angle readout never does) under the busy cursor; Esc
// stops it and a new open takes its place. The command line's picture gets
// a window at once, which becomes the picture's window once it is decoded,
// or the built-in picture's if the user stops the opening.
#include "support/WindowTitles.h"
#include "hostile/HostileFiles.h"
#include "support/FolderFiles.h"
#include "support/ShownSession.h"
#include "support/TemporarySettings.h"

#include "pictures/PathNames.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "window/BuiltInPicture.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::ShownSession;

// A progressive JPEG that takes longer to decode than any test waits.
QByteArray slowJpeg()
{
    return hostile::withLastScanRepeated(
        hostile::encoded(hostile::noise(512, 512).scaled(4096, 4096), "jpeg", true), 2000);
}

bool busy()
{
    return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
}

QString titleOf(const QWidget *window)
{
    return window->windowHandle() ? window->windowHandle()->title() : window->windowTitle();
}

class OpeningTitleTest : public ::testing::Test
{
protected:
    const testsupport::TemporarySettings settings;
    QTemporaryDir folder;
};

// A name holding a line break or an escape code is shown as one line of
// plain text, as the terminal shows it.
TEST_F(OpeningTitleTest, ANameWithControlCharactersIsShownEscaped)
{
    ShownSession shown;
    ASSERT_TRUE(shown.ready());
    shown.session.openInBackground(
        testsupport::writeFile(folder, QStringLiteral("two\nlines\x1b[31m.jpg"), slowJpeg()));
    EXPECT_EQ(titleOf(shown.window()), QStringLiteral("Opening two\\nlines\\x1b[31m.jpg…"));
    QTest::keyClick(shown.window(), Qt::Key_Escape);
    EXPECT_FALSE(shown.session.opening());
}

// In the window: the title while a slow picture decodes, then Esc, which
// gives the title back and leaves the window as it was; a second open
// while one is under way replaces it.
TEST_F(OpeningTitleTest, TheTitleSaysWhatOpensAndEscStopsIt)
{
    ShownSession shown;
    ASSERT_TRUE(shown.ready());
    const QString good = testsupport::writeFile(folder, QStringLiteral("good.png"),
                                                testsupport::pngOf(testsupport::patterned(60, 40)));
    ASSERT_TRUE(shown.session.open(good));
    shown.press(QKeySequence(Qt::Key_Left));
    const std::string readout = shown.controls().angleReadout.Text();
    window::MainWindow *before = &shown.session.window();

    shown.session.openInBackground(testsupport::writeFile(folder, QStringLiteral("slow.jpg"), slowJpeg()));
    QTest::qWait(100);
    EXPECT_EQ(titleOf(shown.window()), QStringLiteral("Opening slow.jpg…"));
    EXPECT_TRUE(busy());
    EXPECT_EQ(shown.controls().angleReadout.Text(), readout);

    QTest::keyClick(shown.window(), Qt::Key_Escape);
    EXPECT_FALSE(shown.session.opening());
    EXPECT_FALSE(busy());
    EXPECT_EQ(titleOf(shown.window()), QStringLiteral("good.png"));
    EXPECT_EQ(&shown.session.window(), before);
    EXPECT_EQ(shown.session.window().state().angle, 2);

    // A new open in place of a slow one.
    shown.session.openInBackground(folder.filePath(QStringLiteral("slow.jpg")));
    const QString other = testsupport::writeFile(folder, QStringLiteral("other.png"),
                                                 testsupport::pngOf(testsupport::patterned(70, 50)));
    shown.session.openInBackground(other);
    EXPECT_EQ(titleOf(shown.window()), QStringLiteral("Opening other.png…"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.session.opening(); }, 10000));
    EXPECT_EQ(titleOf(shown.window()), QStringLiteral("other.png"));
    EXPECT_EQ(shown.controls().sourceBox.ScaleWidth(), 70);
    EXPECT_TRUE(shown.errors.isEmpty()) << shown.errors.join(QLatin1Char('\n')).toStdString();
}

// The command line's picture: the window shows before the picture is
// there, says so, and becomes the picture's at the angle asked for.
TEST_F(OpeningTitleTest, TheFirstPictureGetsAWindowAtOnce)
{
    const QString path = testsupport::writeFile(folder, QStringLiteral("first.png"),
                                                testsupport::pngOf(testsupport::patterned(80, 60)));
    std::optional<messages::Failure> failure;
    window::PictureSession session(pictures::picturePath(path), path, 30,
                                   [&](const messages::Failure &why) { failure = why; });
    session.show();
    EXPECT_TRUE(session.waiting());
    QWidget *shownWindow = session.form().widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shownWindow));
    EXPECT_EQ(titleOf(shownWindow), QStringLiteral("Opening first.png…"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.opening(); }, 10000));
    ASSERT_FALSE(session.waiting());
    EXPECT_FALSE(failure);
    EXPECT_EQ(session.form().widget(), shownWindow) << "the same top-level window";
    EXPECT_EQ(titleOf(shownWindow), QStringLiteral("first.png"));
    EXPECT_EQ(session.window().controls().sourceBox.ScaleWidth(), 80);
    EXPECT_EQ(session.window().state().angle, 30);
    EXPECT_TRUE(session.window().state().outlineOnView);
    EXPECT_FALSE(busy());
}

// A first picture that cannot be opened is the caller's to report (the
// program ends, as it always has); Esc instead gives the built-in picture's
// window, as the program starts without one.
TEST_F(OpeningTitleTest, TheFirstPictureFailsOrIsStoppedByEsc)
{
    const QByteArray png = testsupport::pngOf(testsupport::patterned(80, 60));
    const QString cut = testsupport::writeFile(folder, QStringLiteral("cut.png"), png.left(png.size() / 2));
    std::optional<messages::Failure> failure;
    {
        window::PictureSession session(pictures::picturePath(cut), cut, std::nullopt,
                                       [&](const messages::Failure &why) { failure = why; });
        session.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return failure.has_value(); }, 10000));
        EXPECT_TRUE(session.waiting());
        EXPECT_FALSE(busy());
    }

    failure.reset();
    const QString slow = testsupport::writeFile(folder, QStringLiteral("slow.jpg"), slowJpeg());
    window::PictureSession session(pictures::picturePath(slow), slow, 30,
                                   [&](const messages::Failure &why) { failure = why; });
    session.show();
    QWidget *shownWindow = session.form().widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shownWindow));
    shownWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shownWindow));
    QTest::qWait(100);
    EXPECT_TRUE(busy());
    QTest::keyClick(shownWindow, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.waiting(); }, 5000));
    EXPECT_FALSE(session.opening());
    EXPECT_FALSE(busy());
    EXPECT_FALSE(failure);
    EXPECT_EQ(titleOf(shownWindow), testsupport::programTitle());

    window::MainWindow unshown(window::builtInPicture());
    unshown.load();
    EXPECT_EQ(session.window().controls().view.shown().raster(), unshown.controls().view.shown().raster());
    EXPECT_EQ(session.window().state().angle, 0);
}

} // namespace
