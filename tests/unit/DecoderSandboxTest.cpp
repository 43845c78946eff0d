// The real decoder process, from inside once it is shut in (DecoderProbe.h),
// and a kernel that refuses its system call filter.
#include "DecoderProbe.h"

#include "decoder/DecoderChild.h"
#include "decoder/DecoderProcess.h"
#include "decoder/Sandbox.h"
#include "messages/FailureReason.h"

#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

// A valid one-pixel picture: a decoder that went on unfiltered would answer it.
const QByteArray OnePixel("P6\n1 1\n255\n\x10\x20\x30", 14);

// The probe's facts, "NAME=VALUE;NAME=VALUE…", by name.
QMap<QString, QString> factsOf(const QString &written)
{
    QMap<QString, QString> facts;
    for (const QString &fact : written.split(QLatin1Char(';'))) {
        const qsizetype equals = fact.indexOf(QLatin1Char('='));
        facts.insert(fact.left(equals), equals < 0 ? QString() : fact.mid(equals + 1));
    }
    return facts;
}

QMap<QString, QString> probeTheDecoder()
{
    setenv(testsupport::SandboxProbeVariable, "1", 1);
    const formats::DecodedPicture answer = decoder::decodeInChild(OnePixel);
    unsetenv(testsupport::SandboxProbeVariable);
    EXPECT_FALSE(answer.picture) << "the probe decodes nothing";
    // The probe's facts, in its own words.
    EXPECT_EQ(answer.failure.kind, messages::FailureKind::Other);
    return factsOf(answer.failure.detail);
}

// What `inChild` returns, run in a forked child (which has one thread, as
// unshare() wants), so that what it changes stays there. Empty if no
// child could be made.
QByteArray inForkedChild(const std::function<QByteArray()> &inChild)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const QByteArray answer = inChild();
        write(ends[1], answer.constData(), std::size_t(answer.size()));
        _exit(0);
    }
    close(ends[1]);
    QByteArray written;
    char buffer[4096];
    for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) > 0;)
        written.append(buffer, count);
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return written;
}

TEST(DecoderSandboxTest, TheDecoderIsFilteredUnprivilegedAndLimitedFromInside)
{
    const QMap<QString, QString> facts = probeTheDecoder();
    const QString noCapabilities = QStringLiteral("0000000000000000");
    const QString cpu = QStringLiteral("%1/%2").arg(decoder::DecoderCpuSeconds).arg(decoder::DecoderCpuSeconds + 1);
    const struct
    {
        const char *key;
        QString expected;
    } table[] = {
        // Filtered (2: a seccomp filter), and nothing gained by an exec.
        {"Seccomp", QStringLiteral("2")},
        {"NoNewPrivs", QStringLiteral("1")},
        {"CapInh", noCapabilities},
        {"CapPrm", noCapabilities},
        {"CapEff", noCapabilities},
        {"CapAmb", noCapabilities},
        // Capabilities and the filter belong to each thread: it was entered
        // by the only one.
        {"Threads", QStringLiteral("1")},
        // The limits read back.
        {"RLIMIT_NOFILE", Sanitized ? QStringLiteral("8/8") : QStringLiteral("3/3")},
        {"RLIMIT_CPU", cpu},
        {"RLIMIT_FSIZE", QStringLiteral("0/0")},
        {"RLIMIT_CORE", QStringLiteral("0/0")},
        // Refused: by the descriptor limit, then by the filter.
        {"dup", Sanitized ? QStringLiteral("allowed") : QStringLiteral("EMFILE")},
        {"open", QStringLiteral("EPERM")},
        {"socket", QStringLiteral("EPERM")},
        {"fork", QStringLiteral("EPERM")},
        {"raise_RLIMIT_CPU", QStringLiteral("EPERM")},
        {"lower_RLIMIT_NOFILE", QStringLiteral("EPERM")},
        {"prlimit64_set_on_itself", QStringLiteral("EPERM")},
    };
    for (const auto &row : table)
        EXPECT_EQ(facts.value(QLatin1String(row.key), QStringLiteral("(missing)")).toStdString(), row.expected.toStdString())
            << row.key;
    if (!Sanitized) {
        EXPECT_NE(facts.value(QStringLiteral("RLIMIT_AS")), QStringLiteral("unlimited/unlimited"));
    }
}

TEST(DecoderSandboxTest, AsRootTheDecoderDropsTheBoundingSetTheGroupsAndRoot)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "runs as root only";
    const QMap<QString, QString> facts = probeTheDecoder();
    const QString nobody = QString::number(decoder::UnprivilegedId);
    const QString everyId = QStringList{nobody, nobody, nobody, nobody}.join(QLatin1Char(' '));
    EXPECT_EQ(facts.value(QStringLiteral("CapBnd")).toStdString(), "0000000000000000");
    EXPECT_EQ(facts.value(QStringLiteral("Groups"), QStringLiteral("(missing)")).toStdString(), "");
    EXPECT_EQ(facts.value(QStringLiteral("Uid")).toStdString(), everyId.toStdString());
    EXPECT_EQ(facts.value(QStringLiteral("Gid")).toStdString(), everyId.toStdString());
}

// How a kernel refuses seccomp filters: `seccomp` says what seccomp(2)
// answers, `prctl` what prctl(PR_SET_SECCOMP) answers.
struct FilterRefusal
{
    const char *kernel;
    int seccomp;
    int prctl;
};

// Decodes OnePixel in a child process whose kernel, as the decoder sees it,
// refuses seccomp filters as `refusal` says; returns the reason it got.
std::string decodedUnder(const FilterRefusal &refusal)
{
    int ends[2];
    if (pipe(ends) != 0)
        return "(pipe)";
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        scmp_filter_ctx refusing = seccomp_init(SCMP_ACT_ALLOW);
        seccomp_rule_add(refusing, SCMP_ACT_ERRNO(refusal.seccomp), SCMP_SYS(seccomp), 0);
        seccomp_rule_add(refusing, SCMP_ACT_ERRNO(refusal.prctl), SCMP_SYS(prctl), 1,
                         scmp_arg_cmp{0, SCMP_CMP_EQ, PR_SET_SECCOMP, 0});
        if (seccomp_load(refusing) != 0)
            _exit(1);
        const formats::DecodedPicture answer = decoder::decodeInChild(OnePixel);
        const QByteArray reason = answer.picture ? QByteArray("(decoded)") : messages::failureReason(answer.failure).toUtf8();
        write(ends[1], reason.constData(), std::size_t(reason.size()));
        _exit(0);
    }
    close(ends[1]);
    std::string reason;
    char buffer[1024];
    for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) > 0;)
        reason.append(buffer, std::size_t(count));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return reason;
}

TEST(DecoderSandboxTest, AKernelThatRefusesTheFilterGetsNothingDecoded)
{
    const FilterRefusal table[] = {
        {"without seccomp filters", EINVAL, EINVAL},
        {"without seccomp", ENOSYS, EINVAL},
    };
    for (const FilterRefusal &refusal : table) {
        SCOPED_TRACE(refusal.kernel);
        // One line, saying why; the picture itself was valid.
        EXPECT_EQ(decodedUnder(refusal),
                  "its decoder could not be shut in (the system call filter could not be installed: invalid argument)");
    }
}

// Writes `text` to the file at `path`; false if it cannot.
bool writeFile(const char *path, const QByteArray &text)
{
    const int file = open(path, O_WRONLY | O_CLOEXEC);
    const bool written = file >= 0 && write(file, text.constData(), std::size_t(text.size())) == text.size();
    if (file >= 0)
        close(file);
    return written;
}

// The probe's facts from a decoder started in a user namespace of its
// own, where this user is root with every capability and no other user is
// mapped: changing to the unprivileged user fails there, so only the
// sandbox's own clearing takes the capabilities away. Empty when no such
// namespace can be made here, with `skipped` saying why.
QMap<QString, QString> probeAsRootWithoutNobody(std::string &skipped)
{
    const uid_t user = geteuid();
    const gid_t group = getegid();
    const QByteArray written = inForkedChild([&]() -> QByteArray {
        if (unshare(CLONE_NEWUSER) != 0)
            return "(no user namespace)";
        if (!writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map", "0 " + QByteArray::number(user) + " 1") ||
            !writeFile("/proc/self/gid_map", "0 " + QByteArray::number(group) + " 1"))
            return "(no identity map)";
        setenv(testsupport::SandboxProbeVariable, "1", 1);
        const formats::DecodedPicture answer = decoder::decodeInChild(OnePixel);
        if (answer.failure.kind != messages::FailureKind::Other)
            return "(failed: " + messages::failureReason(answer.failure).toUtf8() + ")";
        return answer.failure.detail.toUtf8();
    });
    if (written.isEmpty() || written.startsWith("(no ")) {
        skipped = written.isEmpty() ? "no child" : written.toStdString();
        return {};
    }
    return factsOf(QString::fromUtf8(written));
}

// Root that cannot become the unprivileged user (a container's user
// namespace without it) keeps no capability either: the sandbox clears
// them itself, and does not count on the change of user to.
TEST(DecoderSandboxTest, RootThatStaysRootHasItsCapabilitiesCleared)
{
    std::string skipped;
    const QMap<QString, QString> facts = probeAsRootWithoutNobody(skipped);
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
    // Still root, in the namespace: the user did not change.
    ASSERT_EQ(facts.value(QStringLiteral("Uid"), QStringLiteral("(missing)")).toStdString(), "0 0 0 0")
        << QStringList(facts.keys()).join(QLatin1Char(' ')).toStdString();
    for (const char *set : {"CapInh", "CapPrm", "CapEff", "CapAmb", "CapBnd"})
        EXPECT_EQ(facts.value(QLatin1String(set), QStringLiteral("(missing)")).toStdString(), "0000000000000000") << set;
    EXPECT_EQ(facts.value(QStringLiteral("Seccomp")).toStdString(), "2");
}

// Without /proc the decoder finds the address space it has mapped by trial
// (the least limit under which one page more can be mapped): its limit
// comes out as with /proc/self/statm, give or take what the two processes
// happened to map. As root, in a mount namespace whose /proc is empty.
TEST(DecoderSandboxTest, WithoutProcTheAddressSpaceLimitIsFoundByTrial)
{
    if (Sanitized)
        GTEST_SKIP() << "the sanitized decoder has no address space limit";
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting an empty /proc needs root";
    const auto limitOf = [](const QMap<QString, QString> &facts) {
        return facts.value(QStringLiteral("RLIMIT_AS")).section(QLatin1Char('/'), 0, 0).toLongLong();
    };
    const long long withProc = limitOf(probeTheDecoder());
    ASSERT_GT(withProc, 0);
    const QByteArray written = inForkedChild([]() -> QByteArray {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
            return "(no empty /proc)";
        setenv(testsupport::SandboxProbeVariable, "1", 1);
        return decoder::decodeInChild(OnePixel).failure.detail.toUtf8();
    });
    const QMap<QString, QString> facts = factsOf(QString::fromUtf8(written));
    const long long byTrial = limitOf(facts);
    ASSERT_GT(byTrial, 0) << written.toStdString();
    EXPECT_NEAR(double(byTrial), double(withProc), double(16 << 20)) << written.toStdString();
}

} // namespace
