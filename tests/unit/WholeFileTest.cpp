// The one way files are written, against the file system itself: what is
// at the name afterwards, its mode, what was there before, and nothing
// left beside it; also where the file system has no rename that refuses to
// replace (a seccomp filter makes renameat2 fail with EINVAL, as such file
// systems do).
#include "messages/FailureReason.h"
#include "pictures/WholeFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <seccomp.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Rename that cannot refuse to replace: the link-and-unlink way.
enum class Rename { NoReplace, LinkAndUnlink };

void PrintTo(Rename rename, std::ostream *out)
{
    *out << (rename == Rename::NoReplace ? "RENAME_NOREPLACE" : "link and unlink");
}

class WholeFileTest : public ::testing::TestWithParam<std::tuple<WholeFileCase, Rename>>
{
protected:
    QTemporaryDir work;
    QString folder() const { return work.filePath(QStringLiteral("out")); }
    QString target() const { return folder() + QStringLiteral("/picture.png"); }
    QString elsewhere() const { return work.filePath(QStringLiteral("elsewhere")); }

    // Sets up the case, writes, and checks what is there.
    void runCase(const WholeFileCase &c)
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
        const WholeFileResult result = pictures::writeWholeFile(descriptor, "picture.png", c.replacing, kept, [&](QIODevice &device) {
            // Another program makes the file meanwhile.
            if (c.before == Before::AppearsWhileWritten)
                makeFile(target(), Earlier);
            device.write(Written);
            return std::optional<messages::Failure>();
        });
        ::close(descriptor);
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

// Where renameat2() fails with EINVAL, as on a file system without
// RENAME_NOREPLACE; for this process alone, and for good.
bool withoutRenameNoReplace()
{
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    const bool installed = filter && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EINVAL), SCMP_SYS(renameat2), 0) == 0 &&
                           seccomp_load(filter) == 0;
    seccomp_release(filter);
    return installed;
}

TEST_P(WholeFileTest, WritesWholeAndReplacesOnlyWhenAllowed)
{
    const auto &[c, rename] = GetParam();
    ::umask(022);
    if (rename == Rename::NoReplace) {
        runCase(c);
        return;
    }
    // The filter cannot be taken off again: in a process of its own.
    EXPECT_EXIT(
        {
            if (!withoutRenameNoReplace())
                std::_Exit(3);
            runCase(c);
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
        ::testing::Values(Rename::NoReplace, Rename::LinkAndUnlink)),
    [](const ::testing::TestParamInfo<std::tuple<WholeFileCase, Rename>> &info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Rename::NoReplace ? "" : "WithLinkAndUnlink");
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

} // namespace
