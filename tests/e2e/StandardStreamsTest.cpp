// The one-picture batch render against its standard streams and a full
// disk, run as the built program: a stream it was started with closed, a
// terminal where a picture would go, no space left where a file would.
#include "BatchProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

namespace {

using e2e::linesOf;
using e2e::testPicture;

// Runs kelvane-bitmap with `arguments` from sh, with `redirection` (such
// as "<&-") applied to it.
e2e::BatchRun runRedirected(const QString &redirection, const QStringList &arguments, const QString &folder)
{
    return e2e::runBatchProgram(QStringLiteral("sh"),
                                QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" %1").arg(redirection),
                                            QStringLiteral(KELVANE_BITMAP_EXECUTABLE)} +
                                    arguments,
                                folder);
}

// A stream that was closed stays the program's own: no file it opens takes
// its number, and a picture that would go through it is refused by name.
TEST(StandardStreamsTest, ClosedStreamsAreSaidToBeClosed)
{
    QTemporaryDir work;
    const QString picture = work.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(testPicture(1).save(picture));
    const QString output = work.filePath(QStringLiteral("out.png"));
    const struct
    {
        const char *name;
        QString redirection;
        QStringList arguments;
        QString line;
    } table[] = {
        {"ClosedInput", "<&-", {"--output", output, "-"},
         "kelvane-bitmap: cannot open picture '-': standard input is closed"},
        {"ClosedOutput", ">&-", {"--output", "-", picture}, "kelvane-bitmap: cannot write '-': standard output is closed"},
    };
    for (const auto &row : table) {
        const e2e::BatchRun run = runRedirected(row.redirection, row.arguments, work.path());
        EXPECT_EQ(run.status, 2) << row.name;
        EXPECT_EQ(linesOf(run.error), QStringList{row.line}) << row.name;
        EXPECT_FALSE(QFileInfo::exists(output)) << row.name;
    }
    // Closed standard error: the render goes on, and no message lands in a
    // file that took its number.
    const e2e::BatchRun quiet = runRedirected(QStringLiteral("2>&-"), {QStringLiteral("--output"), output, picture},
                                              work.path());
    EXPECT_EQ(quiet.status, 0);
    EXPECT_FALSE(QImage(output).isNull());
}

// A picture is not poured into a terminal: --output - on one is refused,
// as a picture from standard input on one is (script(1) makes the
// pseudo-terminal).
TEST(StandardStreamsTest, TerminalOutputIsRefused)
{
    QTemporaryDir work;
    const QString picture = work.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(testPicture(1).save(picture));
    const e2e::BatchRun run = e2e::runBatchProgram(
        QStringLiteral("script"),
        {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-c"),
         QStringLiteral("%1 --output - %2").arg(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), picture),
         QStringLiteral("/dev/null")},
        work.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(run.output.contains("PNG")) << "the picture reached the terminal";
    EXPECT_EQ(QString::fromLocal8Bit(run.output).trimmed(),
              QStringLiteral("kelvane-bitmap: cannot write '-': standard output is a terminal, not a file or a pipe"));
}

// A file system with no room left: the line says so, and nothing is left
// behind, neither the file nor a part of it.
TEST(FullDiskTest, NoSpaceLeftIsSaidAndNothingIsLeft)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    QTemporaryDir work;
    const QString full = work.filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkdir(full));
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(full).constData(), "tmpfs", 0, "size=64k"), 0);
    const struct Unmount
    {
        QByteArray at;
        ~Unmount() { ::umount(at.constData()); }
    } unmount{QFile::encodeName(full)};
    {
        QFile filler(full + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    const QString picture = work.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(testPicture(3).scaled(200, 150).save(picture));

    const e2e::BatchRun one =
        e2e::runBatchProgram({QStringLiteral("--output"), full + QStringLiteral("/a.png"), picture}, work.path());
    EXPECT_EQ(one.status, 2);
    EXPECT_EQ(linesOf(one.error),
              QStringList{QStringLiteral("kelvane-bitmap: cannot write '%1/a.png': no space left on the device").arg(full)});
    const e2e::BatchRun many = e2e::runBatchProgram({QStringLiteral("--output-dir"), full, picture}, work.path());
    EXPECT_EQ(many.status, 2);
    EXPECT_EQ(linesOf(many.error),
              (QStringList{QStringLiteral("kelvane-bitmap: cannot write '%1/a.png': no space left on the device").arg(full),
                           QStringLiteral("kelvane-bitmap: 0 rendered, 1 failed")}));
    EXPECT_EQ(QDir(full).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("filler")});
}

} // namespace
