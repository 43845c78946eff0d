// Page Down and Page Up walk through the shown picture's folder in the
// order a file manager shows it, pass over files that cannot be opened with
// a note in the title instead of a dialog, stop at the folder's ends, and
// keep the angle: each picture comes with the outline at the angle of the
// last, as a window that was never shown draws it after "Turn to".
#include "support/WindowTitles.h"
#include "hostile/HostileFiles.h"
#include "support/FolderFiles.h"
#include "support/ShownSession.h"
#include "support/TemporarySettings.h"

#include "decoder/DecoderProcess.h"
#include "drawing/Readout.h"
#include "pictures/PathNames.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "window/FolderPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

namespace {

using testsupport::ShownSession;

// Natural order made another way: a name is a run of letters and others,
// compared without letter case, then a run of digits, compared by value,
// and so on.
bool naturallyBefore(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            const qulonglong numberA = a.mid(i, endA - i).toULongLong();
            const qulonglong numberB = b.mid(j, endB - j).toULongLong();
            if (numberA != numberB)
                return numberA < numberB;
            i = endA;
            j = endB;
            continue;
        }
        const QChar x = a[i].toLower();
        const QChar y = b[j].toLower();
        if (x != y)
            return x < y;
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

// A picture of its own size for each file, so that the window tells which
// one it shows.
QSize sizeOf(int number)
{
    return QSize(30 + 3 * number, 20 + 2 * number);
}

class FolderWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shown.ready());
        const char *pictures[] = {"photo10.png", "photo2.png", "Photo9.jpg", "photo1.png", "apple 12.bmp",
                                  "apple 2.png", "Zebra.png",  "photo10a.png"};
        int number = 0;
        for (const char *name : pictures) {
            const QString file = QString::fromLatin1(name);
            const QByteArray format = QFileInfo(file).suffix().toLatin1();
            testsupport::writeFile(folder, file, hostile::encoded(testsupport::patterned(sizeOf(number).width(),
                                                                                         sizeOf(number).height()),
                                                                  format.constData()));
            sizes[file] = sizeOf(number++);
            readable << file;
        }
        // Cut in half: a picture's name, and nothing to show.
        const QByteArray png = testsupport::pngOf(testsupport::patterned(40, 30));
        testsupport::writeFile(folder, QStringLiteral("photo3.png"), png.left(png.size() / 2));
        // Neither is a picture the walk shows: no picture's extension, hidden.
        testsupport::writeFile(folder, QStringLiteral("notes.txt"), "notes");
        testsupport::writeFile(folder, QStringLiteral(".hidden.png"), png);
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.png")));
        withDamaged = readable;
        withDamaged << QStringLiteral("photo3.png");
        std::sort(readable.begin(), readable.end(), naturallyBefore);
        std::sort(withDamaged.begin(), withDamaged.end(), naturallyBefore);
    }

    QString path(const QString &name) const { return folder.filePath(name); }
    QString shownFile() { return QFileInfo(shown.window()->windowFilePath()).fileName(); }
    QString title() { return shown.window()->windowHandle()->title(); }
    QSize sourceSize() { return QSize(shown.controls().sourceBox.ScaleWidth(), shown.controls().sourceBox.ScaleHeight()); }

    // The view of a window with the picture at `path` that was never shown,
    // turned to `angle` and rendered there if `render`.
    static raster::Raster viewOfUnshown(const QString &path, std::int64_t angle, bool render)
    {
        formats::DecodedPicture decoded = decoder::decodeInChild(pictures::picturePath(path));
        EXPECT_TRUE(decoded.picture);
        window::MainWindow unshown(std::move(*decoded.picture), window::SourceBox::FitsPicture);
        unshown.load();
        unshown.turnTo(angle);
        if (render)
            unshown.controls().renderButton.click();
        return unshown.controls().view.shown().raster();
    }

    const testsupport::TemporarySettings settings;
    ShownSession shown;
    QTemporaryDir folder;
    std::map<QString, QSize> sizes;
    QStringList readable;
    QStringList withDamaged;
};

TEST_F(FolderWalkTest, TheFolderIsInNaturalOrderWithOnlyItsPictures)
{
    // Last changed a minute ago, so that its listing is kept.
    const timespec aMinuteAgo{time(nullptr) - 60, 0};
    const timespec times[2] = {aMinuteAgo, aMinuteAgo};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(folder.path()).constData(), times, 0), 0);
    QStringList listed;
    for (const QString &picture : window::picturesInFolder(folder.path()))
        listed << QFileInfo(picture).fileName();
    EXPECT_EQ(listed, withDamaged);

    // Listed again once the folder changes, though it was just listed.
    ASSERT_TRUE(QFile::rename(folder.filePath(withDamaged.front()), folder.filePath(QStringLiteral("zz-last.png"))));
    listed.clear();
    for (const QString &picture : window::picturesInFolder(folder.path()))
        listed << QFileInfo(picture).fileName();
    EXPECT_EQ(listed, withDamaged.mid(1) << QStringLiteral("zz-last.png"));
}

// Page Down from the first picture to the last shows each readable one in
// turn, passing over the damaged one with a note and no dialog; Page Up
// goes back the same way.
TEST_F(FolderWalkTest, PageDownAndUpShowEveryReadablePictureInOrderPassingOverTheDamagedOne)
{
    ASSERT_TRUE(shown.session.open(path(readable.front())));
    QStringList down{shownFile()};
    for (qsizetype i = 1; i < readable.size(); ++i) {
        shown.press(QKeySequence(Qt::Key_PageDown));
        down << shownFile();
        EXPECT_EQ(sourceSize(), sizes[shownFile()]) << shownFile().toStdString();
        if (shownFile() == QStringLiteral("Photo9.jpg")) {
            EXPECT_EQ(title(), QStringLiteral("Photo9.jpg (skipped photo3.png, which cannot be opened)"));
        }
    }
    EXPECT_EQ(down, readable);

    QStringList up{shownFile()};
    for (qsizetype i = 1; i < readable.size(); ++i) {
        shown.press(QKeySequence(Qt::Key_PageUp));
        up << shownFile();
    }
    std::reverse(up.begin(), up.end());
    EXPECT_EQ(up, readable);
    EXPECT_TRUE(shown.errors.isEmpty()) << shown.errors.join(QLatin1Char('\n')).toStdString();
}

// At either end the picture stays and the title says why.
TEST_F(FolderWalkTest, AtTheFolderEndsThePictureStaysAndTheTitleSaysSo)
{
    const struct
    {
        QString from;
        Qt::Key key;
        QString title;
    } table[] = {
        {readable.back(), Qt::Key_PageDown, readable.back() + QStringLiteral(" (the last picture in the folder)")},
        {readable.front(), Qt::Key_PageUp, readable.front() + QStringLiteral(" (the first picture in the folder)")},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.title.toStdString());
        ASSERT_TRUE(shown.session.open(path(row.from)));
        window::MainWindow *before = &shown.session.window();
        shown.press(QKeySequence(row.key));
        EXPECT_EQ(&shown.session.window(), before);
        EXPECT_EQ(title(), row.title);
        EXPECT_EQ(shown.window()->windowFilePath(), path(row.from));
    }
    EXPECT_TRUE(shown.errors.isEmpty());
}

// A shown picture deleted since still has its place in the folder's order.
TEST_F(FolderWalkTest, APictureDeletedSinceStillHasItsPlace)
{
    const qsizetype photo2 = readable.indexOf(QStringLiteral("photo2.png"));
    ASSERT_GT(photo2, 0);
    ASSERT_TRUE(shown.session.open(path(readable[photo2])));
    ASSERT_TRUE(QFile::remove(path(readable[photo2])));
    shown.press(QKeySequence(Qt::Key_PageDown));
    EXPECT_EQ(shownFile(), readable[photo2 + 1]);
    ASSERT_TRUE(shown.session.open(path(readable[photo2 + 1])));
    ASSERT_TRUE(QFile::remove(path(readable[photo2 + 1])));
    shown.press(QKeySequence(Qt::Key_PageUp));
    EXPECT_EQ(shownFile(), readable[photo2 - 1]) << "passing over photo3.png and the deleted photo2.png";
}

// The built-in and a pasted picture lie in no folder: Page Down changes
// nothing.
TEST_F(FolderWalkTest, APictureFromNoFileHasNoFolderToWalk)
{
    window::MainWindow *before = &shown.session.window();
    shown.press(QKeySequence(Qt::Key_PageDown));
    shown.press(QKeySequence(Qt::Key_PageUp));
    EXPECT_EQ(&shown.session.window(), before);
    EXPECT_EQ(title(), testsupport::programTitle());

    testsupport::putOnClipboard(QStringLiteral("image/png"), testsupport::pngOf(testsupport::patterned(40, 30)));
    ASSERT_TRUE(shown.session.paste());
    before = &shown.session.window();
    shown.press(QKeySequence(Qt::Key_PageDown));
    EXPECT_EQ(&shown.session.window(), before);
    EXPECT_EQ(title(), QStringLiteral("Pasted picture"));
    EXPECT_TRUE(shown.errors.isEmpty());
}

// The next picture comes turned as the last: its outline at the same angle,
// and "Ren" then renders it there, as in a window never shown; a picture
// left at the start-up angle gives the next one its start-up state.
TEST_F(FolderWalkTest, TheNextPictureComesAtTheSameAngleReadyToRender)
{
    ASSERT_TRUE(shown.session.open(path(readable[0])));
    for (int i = 0; i < 17; ++i)
        shown.press(QKeySequence(Qt::Key_Left));
    shown.press(QKeySequence(Qt::Key_PageDown));
    ASSERT_EQ(shownFile(), readable[1]);
    EXPECT_EQ(shown.session.window().state().angle, 34);
    EXPECT_EQ(shown.controls().angleReadout.Text(), drawing::laterReadout(34));
    EXPECT_EQ(shown.controls().view.shown().raster(), viewOfUnshown(path(readable[1]), 34, false));
    shown.press(QKeySequence(Qt::Key_Return));
    EXPECT_EQ(shown.controls().view.shown().raster(), viewOfUnshown(path(readable[1]), 34, true));

    // A render at an angle and the outline turned on from there: the angle
    // the outline shows goes on.
    shown.press(QKeySequence(Qt::Key_Right));
    shown.press(QKeySequence(Qt::Key_PageDown));
    ASSERT_EQ(shownFile(), readable[2]);
    EXPECT_EQ(shown.session.window().state().angle, 32);
    EXPECT_EQ(shown.controls().view.shown().raster(), viewOfUnshown(path(readable[2]), 32, false));

    ASSERT_TRUE(shown.session.open(path(readable[0])));
    shown.press(QKeySequence(Qt::Key_PageDown));
    EXPECT_EQ(shown.session.window().state().angle, 0);
    EXPECT_FALSE(shown.session.window().state().outlineOnView);
    EXPECT_EQ(shown.controls().angleReadout.Text(), drawing::startupReadout(0));
}

} // namespace
