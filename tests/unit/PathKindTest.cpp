/*
 * These tests check how a path is classified, and how a refused path or a failed system call is
 * put into words. Each row of the first table builds something in a fresh temporary folder, looks
 * at it with links either followed or taken as themselves, and compares the kind, the error number
 * and the message. Two single tests cover a block device, judged by its mode bits alone, and a
 * look that fails with an error other than a missing file. The second table touches no files: it
 * feeds error numbers, paired with reading or writing, straight to the wording function.
 */
#include "messages/FailureReason.h"
#include "messages/SystemReason.h"
#include "pictures/PathKind.h"

#include "hostile/SocketFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <ostream>
#include <string>

namespace {

// What a row puts at the path (inside a fresh folder), what the classifier
// must find there, and the words a message then uses.
struct PathKindCase
{
    const char *name;
    // Runs inside the test body, so a failed EXPECT in it counts against that row. It returns the
    // path to look at, which may name nothing, as in the Missing row.
    std::function<QString(const QString &folder)> make;
    pictures::Links links;
    pictures::PathKind expected;
    QString reason;

    // GoogleTest finds this function through the argument's type and uses it to print the
    // parameter; without it the output would be a dump of the struct's bytes.
    friend void PrintTo(const PathKindCase &value, std::ostream *out) { *out << value.name; }
};

// The QFile destructor flushes and closes the file, so the byte is on disk before the caller
// looks. EXPECT is used because the ASSERT macros work only in functions that return void.
QString regularFile(const QString &folder)
{
    const QString path = folder + QStringLiteral("/file");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    return path;
}

// A symbolic link just stores its target as text, so the target need not exist; the dangling rows
// depend on that. Both names go through encodeName because symlink takes the file system's bytes,
// not a QString.
QString linkTo(const QString &folder, const QString &target)
{
    const QString path = folder + QStringLiteral("/link");
    EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
    return path;
}

QString socketIn(const QString &folder)
{
    const QString path = folder + QStringLiteral("/socket");
    EXPECT_TRUE(hostile::makeSocketFile(path));
    return path;
}

class PathKindTest : public ::testing::TestWithParam<PathKindCase>
{
};

// The terminal's reason a path of `kind` is refused for; empty for a
// regular file, which is not refused.
std::string reasonFor(pictures::PathKind kind)
{
    const std::optional<messages::Failure> failure = pictures::notRegularFileFailure(kind);
    return failure ? messages::failureReason(*failure).toStdString() : std::string();
}

TEST_P(PathKindTest, SaysWhatIsThere)
{
    const PathKindCase &c = GetParam();
    // Deletes the folder with its contents when the test ends, so it has to outlive the look
    // below.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const pictures::PathLook look = pictures::lookAtPath(QFile::encodeName(c.make(folder.path())), c.links);
    EXPECT_EQ(look.kind, c.expected);
    // Holds for the Missing rows too: an absent file is told by its kind and leaves the error at
    // 0.
    EXPECT_EQ(look.error, 0);
    EXPECT_EQ(reasonFor(look.kind), c.reason.toStdString());
}

using pictures::Links;
using pictures::PathKind;

// The link rows come in pairs that build the same thing and differ in the Links value: a link to a
// file is RegularFile when followed and SymbolicLink when not, and a dangling one is Missing or
// SymbolicLink. The lambda at the end turns each row's name into part of the test name, so names
// must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, PathKindTest,
    ::testing::Values(
        PathKindCase{"RegularFile", regularFile, Links::Follow, PathKind::RegularFile, {}},
        PathKindCase{"Missing", [](const QString &f) { return f + QStringLiteral("/none"); }, Links::Follow,
                     PathKind::Missing, "no such file"},
        PathKindCase{"Folder", [](const QString &f) { return f; }, Links::Follow, PathKind::Folder, "it is a folder"},
        PathKindCase{"Fifo",
                     [](const QString &f) {
                         // Nothing opens the other end of this FIFO, so a look that did a plain
                         // blocking open for reading would hang here instead of failing.
                         const QString path = f + QStringLiteral("/fifo");
                         EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                         return path;
                     },
                     Links::Follow, PathKind::Fifo, "not a regular file (a FIFO)"},
        PathKindCase{"CharacterDevice", [](const QString &) { return QStringLiteral("/dev/null"); }, Links::Follow,
                     PathKind::CharacterDevice, "not a regular file (a character device)"},
        PathKindCase{"Socket", socketIn, Links::Follow, PathKind::Socket, "not a regular file (a socket)"},
        PathKindCase{"LinkFollowed", [](const QString &f) { return linkTo(f, regularFile(f)); }, Links::Follow,
                     PathKind::RegularFile, {}},
        PathKindCase{"LinkItself", [](const QString &f) { return linkTo(f, regularFile(f)); }, Links::AreThemselves,
                     PathKind::SymbolicLink, "not a regular file (a symbolic link)"},
        PathKindCase{"DanglingLinkFollowed", [](const QString &f) { return linkTo(f, f + QStringLiteral("/gone")); },
                     Links::Follow, PathKind::Missing, "no such file"},
        PathKindCase{"DanglingLinkItself", [](const QString &f) { return linkTo(f, f + QStringLiteral("/gone")); },
                     Links::AreThemselves, PathKind::SymbolicLink, "not a regular file (a symbolic link)"}),
    [](const ::testing::TestParamInfo<PathKindCase> &info) { return std::string(info.param.name); });

// The table's rows run under the name Table/PathKindTest, so a plain TEST can use the same suite
// name without clashing with the fixture.
TEST(PathKindTest, BlockDeviceByItsMode)
{
    // No block device can be made without privileges; its mode is enough.
    EXPECT_EQ(pictures::pathKindOf(S_IFBLK | 0600), pictures::PathKind::BlockDevice);
    EXPECT_EQ(reasonFor(pictures::PathKind::BlockDevice), "not a regular file (a block device)");
}

// Uses a regular file as if it were a folder: looking at "/file/below" fails with ENOTDIR. The
// kind is still Missing, so the error number is what tells this case from a plain absent file,
// where it is 0.
TEST(PathKindTest, AFailedLookOtherThanMissingKeepsItsError)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const pictures::PathLook look =
        pictures::lookAtPath(QFile::encodeName(regularFile(folder.path()) + QStringLiteral("/below")), Links::Follow);
    EXPECT_EQ(look.kind, PathKind::Missing);
    EXPECT_EQ(look.error, ENOTDIR);
}

struct SystemReasonCase
{
    const char *name;
    int error;
    // Needed beside the error because one number can read differently: ENOENT is "no such file"
    // when reading, but "its folder does not exist" when writing.
    messages::Access access;
    const char *expected;

    friend void PrintTo(const SystemReasonCase &value, std::ostream *out) { *out << value.name; }
};

class SystemReasonTest : public ::testing::TestWithParam<SystemReasonCase>
{
};

TEST_P(SystemReasonTest, InTheProgramsWords)
{
    EXPECT_EQ(messages::systemReason(GetParam().error, GetParam().access).toStdString(), GetParam().expected);
}

using messages::Access;

// EACCES and EPERM share one text. EIO stands for errors without wording of their own: when
// reading, the system's text is wrapped in "it cannot be read (...)", when writing it appears
// bare.
INSTANTIATE_TEST_SUITE_P(
    Table, SystemReasonTest,
    ::testing::Values(SystemReasonCase{"MissingInput", ENOENT, Access::Reading, "no such file"},
                      SystemReasonCase{"MissingOutputFolder", ENOENT, Access::Writing, "its folder does not exist"},
                      SystemReasonCase{"Denied", EACCES, Access::Reading, "permission denied"},
                      SystemReasonCase{"NotPermitted", EPERM, Access::Writing, "permission denied"},
                      SystemReasonCase{"ReadOnlyFileSystem", EROFS, Access::Writing, "the file system is read-only"},
                      SystemReasonCase{"NotAFolder", ENOTDIR, Access::Reading, "a part of its path is not a folder"},
                      SystemReasonCase{"LinkLoop", ELOOP, Access::Reading, "too many symbolic links"},
                      SystemReasonCase{"LongName", ENAMETOOLONG, Access::Writing, "the name is too long"},
                      SystemReasonCase{"DiskFull", ENOSPC, Access::Writing, "no space left on the device"},
                      SystemReasonCase{"FifoWithoutReader", ENXIO, Access::Writing,
                                       "no process is reading from the FIFO"},
                      SystemReasonCase{"OtherWhileReading", EIO, Access::Reading, "it cannot be read (input/output error)"},
                      SystemReasonCase{"OtherWhileWriting", EIO, Access::Writing, "input/output error"}),
    [](const ::testing::TestParamInfo<SystemReasonCase> &info) { return std::string(info.param.name); });

} // namespace
