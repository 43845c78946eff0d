// Opening a picture from the window (Ctrl+O, a drop) decodes it in the
// decoder process while the window goes on: the event loop keeps running,
// the busy cursor shows, closing ends the decoder, and a file that cannot be
// opened changes nothing.
#include "hostile/HostileFiles.h"
#include "support/FolderFiles.h"
#include "support/ShownSession.h"

#include "decoder/DecoderChild.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "window/BuiltInPicture.h"
#include "window/PictureSession.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

using testsupport::writeFile;

// The decoder processes this test process has started that still run.
QList<pid_t> runningDecoderIds()
{
    // Linux keeps a folder for each process under /proc, named by its id; a decoder is told by its
    // parent and its command line.
    QList<pid_t> ids;
    const QString parent = QString::number(getpid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // Folders that are not processes have no such files, and a process may end between the
        // listing and the open; both are passed over.
        if (!stat.open(QIODevice::ReadOnly) || !command.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces.
        const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
        // What follows the last bracket starts with the state, so "12 (a b) S 7" leaves "S 7" and
        // field 1 is the parent. The option tells decoders from other children. A child that has
        // ended but is not yet waited for has an empty command line, so it does not count as
        // running.
        if (fields.size() > 1 && fields[1] == parent.toLatin1() && command.readAll().contains(decoder::DecoderOption))
            ids << pid_t(pid.toInt());
    }
    return ids;
}

int runningDecoders()
{
    return int(runningDecoderIds().size());
}

// A progressive JPEG that takes far longer to decode than the decoder may.
QByteArray slowJpeg()
{
    // At 4096 x 4096 the picture is within the size limits, so it is not refused for its size. The
    // time goes into the 2000 repeats of the last scan, each of which the decoder has to work
    // through.
    return hostile::withLastScanRepeated(
        hostile::encoded(hostile::noise(512, 512).scaled(4096, 4096), "jpeg", true), 2000);
}

// Each test starts with a shown session holding the built-in picture, and reads the failures the
// session reports from `errors`.
class PictureOpeningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session = std::make_unique<window::PictureSession>(window::builtInPicture(), window::SourceBox::AsDefined);
        testsupport::collectFailures(*session, errors);
        session->show();
        // A fatal failure in SetUp keeps the test body from running, so no test clicks on a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(session->window().form().widget()));
    }

    // Asked of the session at each call and not kept, as an open that succeeds may put another
    // window in place of this one.
    const window::MainWindowControls &controls() { return session->window().controls(); }

    // Turns the view so that a change would show.
    void turnAndRender()
    {
        // A click turns the view by 2 degrees, so the tests expect an angle of 4 after this; a
        // window set back to its start would show 0.
        QTest::mouseClick(controls().turnLeftButton.widget(), Qt::LeftButton);
        QTest::mouseClick(controls().turnLeftButton.widget(), Qt::LeftButton);
        QTest::mouseClick(controls().renderButton.widget(), Qt::LeftButton);
    }

    // Waiting this way runs the event loop, which the session needs to hear from its decoder. The
    // default has to be longer than the time a decoder is allowed, since the slow picture's test
    // waits for that to run out.
    bool waitForOpening(int milliseconds = 20000)
    {
        return QTest::qWaitFor([&] { return !session->opening(); }, milliseconds);
    }

    // Declared before the session and so destroyed after it: the files stay until the session is
    // gone.
    QTemporaryDir folder;
    std::unique_ptr<window::PictureSession> session;
    QStringList errors;
};

TEST_F(PictureOpeningTest, TheWindowGoesOnWhileASlowPictureDecodesAndThenKeepsItsPicture)
{
    turnAndRender();
    // The address is compared at the end: a failed open must leave the same window object, not an
    // equal one made anew.
    window::MainWindow *before = &session->window();
    const QString path = writeFile(folder, "slow.jpg", slowJpeg());

    // Counts how often a 20 ms timer fires, as proof that the event loop is never held up for
    // long. Half the possible ticks are enough, which leaves room for a busy machine: over 10
    // seconds that is 10000 / 20 / 2 = 250.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);
    QElapsedTimer elapsed;
    elapsed.start();
    session->openInBackground(path);
    // Still opening when the call returns, so the decoding did not take place inside it.
    ASSERT_TRUE(session->opening());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // The window takes clicks meanwhile.
    QTest::qWait(200);
    QTest::mouseClick(controls().turnLeftButton.widget(), Qt::LeftButton);
    // 4 degrees from turnAndRender and 2 from this click. The same 6 is expected after the
    // failure, so a click made during the opening is not undone.
    EXPECT_EQ(session->window().state().angle, 6);

    // Nothing here stops the opening; it ends when the decoder's time is up.
    ASSERT_TRUE(waitForOpening());
    // Timers ran all along: at least half the ticks the time allowed.
    EXPECT_GE(ticks, int(elapsed.elapsed() / 20 / 2));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(), QStringLiteral("Cannot open “slow.jpg”. The picture took too long to read."));
    EXPECT_EQ(&session->window(), before);
    EXPECT_EQ(session->window().state().angle, 6);
    // The decoder that took too long must be gone too, not left working after the message.
    EXPECT_EQ(runningDecoders(), 0);
}

TEST_F(PictureOpeningTest, ClosingTheWindowWhileAPictureDecodesEndsTheDecoder)
{
    session->openInBackground(writeFile(folder, "slow.jpg", slowJpeg()));
    // Waits until the process is really there; closing sooner could pass without a decoder to end.
    ASSERT_TRUE(QTest::qWaitFor([] { return runningDecoders() == 1; }, 5000));
    session->window().form().close();
    session.reset();
    // No events are handled in between, so the decoder must have ended by the time the session's
    // destructor returns.
    EXPECT_EQ(runningDecoders(), 0);
    // The override cursor is the application's and would outlast the window if it were not taken
    // back.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(errors.isEmpty());
}

// A decoder that crashes (here: aborts, made to from outside, as a decoder's
// failed assertion would) is one message, and the window stays as it was.
TEST_F(PictureOpeningTest, ADecoderThatCrashesIsOneMessageAndChangesNothing)
{
    turnAndRender();
    window::MainWindow *before = &session->window();
    const raster::Raster view = controls().view.shown().raster();
    const QString path = writeFile(folder, "slow.jpg", slowJpeg());
    session->openInBackground(path);
    ASSERT_TRUE(QTest::qWaitFor([] { return runningDecoders() == 1; }, 5000));
    // The wait above saw exactly one decoder, so the front of the list is the one to abort.
    kill(runningDecoderIds().front(), SIGABRT);
    ASSERT_TRUE(waitForOpening(5000));
    ASSERT_EQ(errors.size(), 1);
    // The reason also shows what ended the opening: a decoder stopped for its time would give the
    // message about taking too long.
    EXPECT_EQ(errors.front(), QStringLiteral("Cannot open “slow.jpg”. The file is damaged or incomplete."));
    EXPECT_EQ(&session->window(), before);
    EXPECT_EQ(session->window().state().angle, 4);
    EXPECT_EQ(controls().view.shown().raster(), view);
    EXPECT_EQ(runningDecoders(), 0);
}

TEST_F(PictureOpeningTest, AFileThatCannotBeOpenedChangesNothing)
{
    const QByteArray bmp = hostile::encoded(hostile::noise(120, 100), "bmp");
    // A plain open of a FIFO for reading blocks until something writes to it, and nothing does
    // here. It has to be refused for what it is, or the wait below runs out.
    const QString fifo = folder.filePath("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Three ways to fail: data cut off halfway, a path that is not an ordinary file, and a GIF
    // whose header claims 400 million pixels, over both the side and the area limit.
    const struct
    {
        QString path;
        // What the dialog says.
        QString failure;
    } table[] = {
        {writeFile(folder, "cut.bmp", bmp.left(bmp.size() / 2)),
         QStringLiteral("Cannot open “cut.bmp”. The file is damaged or incomplete.")},
        {fifo, QStringLiteral("Cannot open “fifo”. It is not an ordinary file.")},
        {writeFile(folder, "screen.gif", hostile::gifWithScreen(20000, 20000)),
         QStringLiteral("Cannot open “screen.gif”. The picture is 20000 × 20000 pixels; the largest that can be opened "
                        "is 16384 on a side and 100 million pixels.")},
    };
    turnAndRender();
    window::MainWindow *before = &session->window();
    const raster::Raster view = controls().view.shown().raster();
    for (const auto &row : table) {
        SCOPED_TRACE(row.path.toStdString());
        // Cleared for each row, so that the count of one below means this row's message alone.
        errors.clear();
        session->openInBackground(row.path);
        ASSERT_TRUE(waitForOpening(10000));
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors.front(), row.failure);
        EXPECT_EQ(&session->window(), before);
        EXPECT_EQ(session->window().state().angle, 4);
        EXPECT_EQ(controls().view.shown().raster(), view);
        // 133 is the built-in picture's width; had the cut BMP been taken over, the box would be
        // 120 wide.
        EXPECT_EQ(controls().sourceBox.ScaleWidth(), 133);
    }
}

TEST_F(PictureOpeningTest, AGoodFileOpensInTheBackground)
{
    const QImage picture = hostile::noise(300, 200);
    // PNG loses nothing, so a pixel of the opened picture can be compared exactly with the one in
    // memory.
    session->openInBackground(writeFile(folder, "good.png", hostile::encoded(picture, "png")));
    ASSERT_TRUE(waitForOpening(10000));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The session began with the box as defined, so these sizes show that it now follows the
    // opened picture.
    EXPECT_EQ(controls().sourceBox.ScaleWidth(), 300);
    EXPECT_EQ(controls().sourceBox.ScaleHeight(), 200);
    // The two coordinates differ, so a mix-up of x and y would most likely read another colour
    // from the noise.
    EXPECT_EQ(controls().sourceBox.Point(17, 9), std::int32_t(raster::rgb(std::uint8_t(qRed(picture.pixel(17, 9))),
                                                                        std::uint8_t(qGreen(picture.pixel(17, 9))),
                                                                        std::uint8_t(qBlue(picture.pixel(17, 9))))));
    EXPECT_EQ(session->window().state().angle, 0);
}

} // namespace
