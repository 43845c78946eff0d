// The one way files are written, against the file system itself: what is
// at the name afterwards, its mode, what was there before, and nothing
// left beside it, nor beside it while it is written where the file system
// has unnamed files; also where the file system has no rename that refuses
// to replace (a seccomp filter makes renameat2 fail with EINVAL, as such
// file systems do), no unnamed files (O_TMPFILE fails with EOPNOTSUPP), or
// the kernel links no descriptor (linkat(AT_EMPTY_PATH) fails with ENOENT,
// as before Linux 6.10 without CAP_DAC_READ_SEARCH), with or without /proc.
#include "messages/FailureReason.h"
#include "pictures/WholeFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <ostream>

namespace {

using pictures::Replacing;
using pictures::WholeFileResult;

constexpr char Written[] = "the new file's bytes";
constexpr char Earlier[] = "what was there before";

void makeFile(const QString &path, const QByteArray &bytes, mode_t mode = 0644)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

mode_t modeOf(const QString &path)
{
    struct stat status = {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode;
}

enum class Before { Nothing, File0600, LinkToFileElsewhere, AppearsWhileWritten, TheKeptFile };

struct WholeFileCase
{
    const char *name;
    Before before;
    Replacing replacing;
    WholeFileResult::Outcome outcome;
    // What lies at the name afterwards.
    QByteArray after;
    mode_t mode;

    friend void PrintTo(const WholeFileCase &value, std::ostream *out) { *out << value.name; }
};

// What the file system and kernel offer. Where they lack unnamed files
// (or a way to name one), the file is written under a temporary name.
enum class Rename {
    NoReplace,
    // A rename that cannot refuse to replace: the link-and-unlink way.
    LinkAndUnlink,
    WithoutUnnamedFiles,
    WithoutUnnamedFilesLinkAndUnlink,
    // Unnamed files named through /proc/self/fd.
    NamedThroughProc,
    // Without /proc, nor linking by descriptor: as root only.
    WithoutProcNorDescriptorLinks,
};

struct RenameRoute
{
    Rename rename;
    const char *suffix;
    bool writtenUnderATemporaryName;
};

constexpr RenameRoute Routes[] = {
    {Rename::NoReplace, "", false},
    {Rename::LinkAndUnlink, "WithLinkAndUnlink", false},
    {Rename::WithoutUnnamedFiles, "WithoutUnnamedFiles", true},
    {Rename::WithoutUnnamedFilesLinkAndUnlink, "WithoutUnnamedFilesWithLinkAndUnlink", true},
    {Rename::NamedThroughProc, "NamedThroughProc", false},
    {Rename::WithoutProcNorDescriptorLinks, "WithoutProcNorDescriptorLinks", true},
};

const RenameRoute &routeOf(Rename rename)
{
    for (const RenameRoute &route : Routes)
        if (route.rename == rename)
            return route;
    return Routes[0];
}

void PrintTo(Rename rename, std::ostream *out)
{
    const char *suffix = routeOf(rename).suffix;
    *out << (*suffix ? suffix : "RENAME_NOREPLACE");
}

// Whether the folder at `path` holds a temporary file of this process's.
bool holdsATemporaryName(const QString &path)
{
    const QString start = QStringLiteral(".kelvane-bitmap-%1-").arg(::getpid());
    const QStringList names = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(names.begin(), names.end(), [&start](const QString &name) { return name.startsWith(start); });
}

class WholeFileTest : public ::testing::TestWithParam<std::tuple<WholeFileCase, Rename>>
{
protected:
    QTemporaryDir work;
    QString folder() const { return work.filePath(QStringLiteral("out")); }
    QString target() const { return folder() + QStringLiteral("/picture.png"); }
    QString elsewhere() const { return work.filePath(QStringLiteral("elsewhere")); }

    // Sets up the case, writes, and checks what is there, and whether the
    // file had a name while it was written.
    void runCase(const WholeFileCase &c, bool writtenUnderATemporaryName)
    {
        ASSERT_TRUE(QDir().mkdir(folder()));
        makeFile(elsewhere(), Earlier);
        pictures::KeptFiles kept;
        switch (c.before) {
        case Before::Nothing:
        case Before::AppearsWhileWritten: break;
        case Before::File0600: makeFile(target(), Earlier, 0600); break;
        case Before::LinkToFileElsewhere: ASSERT_TRUE(QFile::link(elsewhere(), target())); break;
        case Before::TheKeptFile: {
            makeFile(target(), Earlier);
            struct stat status = {};
            ASSERT_EQ(::stat(QFile::encodeName(target()).constData(), &status), 0);
            kept.push_back(pictures::identityOf(status));
            break;
        }
        }
        const int descriptor = ::open(QFile::encodeName(folder()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(descriptor, 0);
        bool temporaryNamed = false;
        const WholeFileResult result = pictures::writeWholeFile(descriptor, "picture.png", c.replacing, kept, [&](QIODevice &device) {
            temporaryNamed = holdsATemporaryName(folder());
            // Another program makes the file meanwhile.
            if (c.before == Before::AppearsWhileWritten)
                makeFile(target(), Earlier);
            device.write(Written);
            return std::optional<messages::Failure>();
        });
        ::close(descriptor);
        if (c.outcome != WholeFileResult::Outcome::Kept && c.outcome != WholeFileResult::Outcome::AlreadyThere) {
            EXPECT_EQ(temporaryNamed, writtenUnderATemporaryName);
        }
        EXPECT_EQ(result.outcome, c.outcome) << messages::failureReason(result.failure).toStdString();
        EXPECT_EQ(contents(target()), c.after);
        EXPECT_EQ(modeOf(target()) & 07777, c.mode);
        // A link is replaced as a whole, or left.
        EXPECT_EQ(QFileInfo(target()).isSymLink(),
                  c.before == Before::LinkToFileElsewhere && c.outcome != WholeFileResult::Outcome::Written);
        // What a link led to is never written.
        EXPECT_EQ(contents(elsewhere()), QByteArray(Earlier));
        EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("picture.png")});
    }
};

// A seccomp filter for this process alone, and for good, that makes the
// call `call` fail with `error`, where the argument `argument` has `bits`
// set (any call, when `bits` is 0).
bool failing(int call, int error, unsigned argument = 0, scmp_datum_t bits = 0)
{
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    const int added = bits == 0 ? seccomp_rule_add(filter, SCMP_ACT_ERRNO(error), call, 0)
                                : seccomp_rule_add(filter, SCMP_ACT_ERRNO(error), call, 1,
                                                   scmp_arg_cmp{argument, SCMP_CMP_MASKED_EQ, bits, bits});
    const bool installed = filter && added == 0 && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return installed;
}

// Where renameat2() fails with EINVAL, as on a file system without
// RENAME_NOREPLACE.
bool withoutRenameNoReplace()
{
    return failing(SCMP_SYS(renameat2), EINVAL);
}

// Where O_TMPFILE fails, as on a file system without unnamed files.
bool withoutUnnamedFiles()
{
    return failing(SCMP_SYS(openat), EOPNOTSUPP, 2, O_TMPFILE & ~O_DIRECTORY);
}

// Where the kernel links no descriptor by itself.
bool withoutDescriptorLinks()
{
    return failing(SCMP_SYS(linkat), ENOENT, 4, AT_EMPTY_PATH);
}

// In a mount namespace of this process's own, with an empty /proc.
bool withoutProc()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("none", "/proc", "tmpfs", 0, nullptr) == 0;
}

bool prepare(Rename rename)
{
    switch (rename) {
    case Rename::NoReplace: return true;
    case Rename::LinkAndUnlink: return withoutRenameNoReplace();
    case Rename::WithoutUnnamedFiles: return withoutUnnamedFiles();
    case Rename::WithoutUnnamedFilesLinkAndUnlink: return withoutUnnamedFiles() && withoutRenameNoReplace();
    case Rename::NamedThroughProc: return withoutDescriptorLinks();
    case Rename::WithoutProcNorDescriptorLinks: return withoutProc() && withoutDescriptorLinks();
    }
    return false;
}

// Whether the folder at `path` takes unnamed files.
bool takesUnnamedFiles(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

TEST_P(WholeFileTest, WritesWholeAndReplacesOnlyWhenAllowed)
{
    const auto &[c, rename] = GetParam();
    if (rename == Rename::WithoutProcNorDescriptorLinks && ::geteuid() != 0)
        GTEST_SKIP() << "mounting an empty /proc needs root";
    ::umask(022);
    const bool temporaryName = routeOf(rename).writtenUnderATemporaryName || !takesUnnamedFiles(work.path());
    if (rename == Rename::NoReplace) {
        runCase(c, temporaryName);
        return;
    }
    // The filter cannot be taken off again: in a process of its own.
    EXPECT_EXIT(
        {
            if (!prepare(rename))
                std::_Exit(3);
            runCase(c, temporaryName);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, WholeFileTest,
    ::testing::Combine(
        ::testing::Values(
            WholeFileCase{"NewFile", Before::Nothing, Replacing::Nothing, WholeFileResult::Outcome::Written, Written, 0644},
            WholeFileCase{"NewFileReplacingAllowed", Before::Nothing, Replacing::Allowed,
                          WholeFileResult::Outcome::Written, Written, 0644},
            WholeFileCase{"FileKept", Before::File0600, Replacing::Nothing, WholeFileResult::Outcome::AlreadyThere,
                          Earlier, 0600},
            WholeFileCase{"FileReplacedKeepsItsMode", Before::File0600, Replacing::Allowed,
                          WholeFileResult::Outcome::Written, Written, 0600},
            WholeFileCase{"LinkLeftAlone", Before::LinkToFileElsewhere, Replacing::Nothing,
                          WholeFileResult::Outcome::AlreadyThere, Earlier, 0777},
            WholeFileCase{"LinkReplacedNotWrittenThrough", Before::LinkToFileElsewhere, Replacing::Allowed,
                          WholeFileResult::Outcome::Written, Written, 0644},
            WholeFileCase{"FileMadeMeanwhileKept", Before::AppearsWhileWritten, Replacing::Nothing,
                          WholeFileResult::Outcome::AlreadyThere, Earlier, 0644},
            WholeFileCase{"FileMadeMeanwhileReplacedWhenAllowed", Before::AppearsWhileWritten, Replacing::Allowed,
                          WholeFileResult::Outcome::Written, Written, 0644},
            WholeFileCase{"KeptFileNeverReplaced", Before::TheKeptFile, Replacing::Allowed,
                          WholeFileResult::Outcome::Kept, Earlier, 0644}),
        ::testing::Values(Rename::NoReplace, Rename::LinkAndUnlink, Rename::WithoutUnnamedFiles,
                          Rename::WithoutUnnamedFilesLinkAndUnlink, Rename::NamedThroughProc,
                          Rename::WithoutProcNorDescriptorLinks)),
    [](const ::testing::TestParamInfo<std::tuple<WholeFileCase, Rename>> &info) {
        return std::string(std::get<0>(info.param).name) + routeOf(std::get<1>(info.param)).suffix;
    });

// A filling that fails leaves nothing, and says why.
TEST(WholeFileFailureTest, AFailedFillLeavesNothing)
{
    QTemporaryDir work;
    const WholeFileResult result = pictures::writeWholeFileAt(QFile::encodeName(work.filePath(QStringLiteral("a.png"))),
                                                         Replacing::Allowed, {}, [](QIODevice &device) {
                                                             device.write("part of it");
                                                             return std::optional(messages::Failure::withDetail(
                                                                 messages::FailureKind::Other, QStringLiteral("the encoder gave up")));
                                                         });
    EXPECT_EQ(result.outcome, WholeFileResult::Outcome::Failed);
    EXPECT_EQ(messages::failureReason(result.failure), QStringLiteral("the encoder gave up"));
    EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// A folder whose entries cannot be flushed to the disk (fsync fails, as on
// a failing disk) is a failure: the file may be at its name, but a power
// cut could take it, and it is not reported written.
TEST(WholeFileFailureTest, AFolderThatCannotBeFlushedIsAFailure)
{
    QTemporaryDir work;
    EXPECT_EXIT(
        {
            // The file itself is flushed with fdatasync, the folder with fsync.
            if (!failing(SCMP_SYS(fsync), EIO))
                std::_Exit(3);
            const WholeFileResult result = pictures::writeWholeFileAt(
                QFile::encodeName(work.filePath(QStringLiteral("a.png"))), Replacing::Allowed, {}, [](QIODevice &device) {
                    device.write(Written);
                    return std::optional<messages::Failure>();
                });
            std::_Exit(result.outcome == WholeFileResult::Outcome::Failed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
