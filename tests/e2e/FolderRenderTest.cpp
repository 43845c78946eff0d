// The many-picture batch render (--output-dir), run as the built program:
// every output against the one-picture batch render of the same picture,
// the failure lines, the summary, the exit status, what is left in the
// folder, and the progress bar on a terminal.
#include "BatchProgram.h"
#include "ProgramEnvironment.h"
#include "threads/WorkerPool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <map>
#include <ostream>

namespace {

using e2e::linesOf;
using e2e::runBatchProgram;
using e2e::testPicture;
using ProgramRun = e2e::BatchRun;
using e2e::runBatchProgram;

constexpr int Angle = 30;

struct FolderCase
{
    const char *name;
    // Pictures the test makes, by name in the work folder: a seed for a
    // good picture, or -1 for a file that is no picture.
    std::vector<std::pair<QString, int>> made;
    // The pictures named on the command line, in order.
    QStringList pictures;
    // Files already in the output folder before the run.
    QStringList existing;
    QStringList options;
    // The outputs written, by file name, and the picture each must equal.
    std::vector<std::pair<QString, QString>> written;
    // Every line on stderr but the summary, in the order of the pictures
    // they are about; {out} is the output folder and {work} the one the
    // pictures are in.
    QStringList failures;
    QString summary;
    int status;

    friend void PrintTo(const FolderCase &value, std::ostream *out) { *out << value.name; }
};

// On every core the pictures are dealt out to lanes, child processes of
// the program; on one core (taskset) one process renders them all.
enum class Cores { All, One };

void PrintTo(Cores cores, std::ostream *out)
{
    *out << (cores == Cores::All ? "all cores" : "one core");
}

class FolderRenderTest : public ::testing::TestWithParam<std::tuple<FolderCase, Cores>>
{
protected:
    QTemporaryDir work;
    QString path(const QString &name) const { return work.filePath(name); }

    // The one-picture batch render of `picture`: the second route.
    QImage batchRender(const QString &picture)
    {
        const QString reference = path(QStringLiteral("reference.png"));
        const ProgramRun run = runBatchProgram({QStringLiteral("--angle"), QString::number(Angle),
                                           QStringLiteral("--output"), reference, picture},
                                          work.path());
        EXPECT_EQ(run.status, 0) << run.error.toStdString();
        QImage image(reference);
        QFile::remove(reference);
        return image.convertToFormat(QImage::Format_RGB32);
    }
};

const QByteArray OldContent = "not overwritten";

TEST_P(FolderRenderTest, WritesEachPictureAsTheOnePictureBatchDoes)
{
    const FolderCase &c = std::get<0>(GetParam());
    for (const auto &[name, seed] : c.made) {
        QDir(work.path()).mkpath(QFileInfo(path(name)).path());
        if (seed < 0) {
            QFile file(path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("this is no picture\n");
        } else {
            ASSERT_TRUE(testPicture(seed).save(path(name)));
        }
    }
    const QString out = path(QStringLiteral("out"));
    if (!c.existing.isEmpty()) {
        QDir().mkpath(out);
        for (const QString &name : c.existing) {
            QFile file(QDir(out).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(OldContent);
        }
    }

    QStringList arguments{QStringLiteral("--angle"), QString::number(Angle), QStringLiteral("--output-dir"), out};
    arguments += c.options;
    for (const QString &picture : c.pictures)
        arguments << path(picture);
    const ProgramRun run =
        std::get<1>(GetParam()) == Cores::All
            ? runBatchProgram(arguments, work.path())
            : runBatchProgram(QStringLiteral("taskset"),
                         QStringList{QStringLiteral("-c"), QStringLiteral("0"), QStringLiteral(KELVANE_BITMAP_EXECUTABLE)} +
                             arguments,
                         work.path());

    EXPECT_EQ(run.status, c.status);
    QStringList lines = linesOf(run.error);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeLast().toStdString(), "kelvane-bitmap: " + c.summary.toStdString());
    QStringList failures;
    for (const QString &failure : c.failures)
        failures << QString(failure).replace(QStringLiteral("{out}"), out).replace(QStringLiteral("{work}"), work.path());
    EXPECT_EQ(lines, failures) << run.error.toStdString();
    // Without a terminal, no progress bar.
    EXPECT_FALSE(run.error.contains('\r'));
    EXPECT_FALSE(run.error.contains("\x1b["));

    // Nothing but the outputs, each whole, and what was there before.
    QSet<QString> expected(c.existing.begin(), c.existing.end());
    for (const auto &[name, picture] : c.written)
        expected << name;
    const QStringList left = QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(QSet<QString>(left.begin(), left.end()), expected) << left.join(' ').toStdString();
    for (const auto &[name, picture] : c.written) {
        const QImage written = QImage(QDir(out).filePath(name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(written.isNull()) << name.toStdString();
        EXPECT_EQ(written, batchRender(path(picture))) << name.toStdString() << " differs from the batch render";
    }
    for (const QString &name : c.existing) {
        if (std::any_of(c.written.begin(), c.written.end(), [&](const auto &w) { return w.first == name; }))
            continue;
        QFile file(QDir(out).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), OldContent) << name.toStdString();
    }
}

const std::vector<std::pair<QString, int>> ThreePictures{{"a.png", 1}, {"b.bmp", 2}, {"c.png", 3}};

INSTANTIATE_TEST_SUITE_P(
    Folders, FolderRenderTest,
    ::testing::Combine(::testing::Values(
        FolderCase{"AllGood", ThreePictures, {"a.png", "b.bmp", "c.png"}, {}, {},
                   {{"a.png", "a.png"}, {"b.png", "b.bmp"}, {"c.png", "c.png"}}, {}, "3 rendered, 0 failed", 0},
        FolderCase{"AllGoodAsBmp", ThreePictures, {"a.png", "b.bmp", "c.png"}, {}, {"--format", "BMP"},
                   {{"a.bmp", "a.png"}, {"b.bmp", "b.bmp"}, {"c.bmp", "c.png"}}, {}, "3 rendered, 0 failed", 0},
        FolderCase{"OneBadAmongGood",
                   {{"a.png", 1}, {"bad.png", -1}, {"c.png", 3}},
                   {"a.png", "bad.png", "c.png"},
                   {},
                   {},
                   {{"a.png", "a.png"}, {"c.png", "c.png"}},
                   {"kelvane-bitmap: cannot open picture '{work}/bad.png': not a picture Qt can read"},
                   "2 rendered, 1 failed",
                   2},
        FolderCase{"MissingAmongGood",
                   {{"a.png", 1}},
                   {"a.png", "gone.png"},
                   {},
                   {},
                   {{"a.png", "a.png"}},
                   {"kelvane-bitmap: cannot open picture '{work}/gone.png': no such file"},
                   "1 rendered, 1 failed",
                   2},
        FolderCase{"ExistingOutputKept",
                   ThreePictures,
                   {"a.png", "b.bmp"},
                   {"a.png"},
                   {},
                   {{"b.png", "b.bmp"}},
                   {"kelvane-bitmap: cannot write '{out}/a.png': it is already there (--force replaces it)"},
                   "1 rendered, 1 failed",
                   2},
        FolderCase{"ExistingOutputReplacedWithForce", ThreePictures, {"a.png", "b.bmp"}, {"a.png"}, {"--force"},
                   {{"a.png", "a.png"}, {"b.png", "b.bmp"}}, {}, "2 rendered, 0 failed", 0},
        FolderCase{"SameBaseNameTwice",
                   {{"a.png", 1}, {"sub/a.bmp", 2}, {"c.png", 3}},
                   {"a.png", "sub/a.bmp", "c.png"},
                   {},
                   {},
                   {{"a.png", "a.png"}, {"c.png", "c.png"}},
                   {"kelvane-bitmap: cannot write '{out}/a.png' for '{work}/sub/a.bmp': the picture '{work}/a.png', "
                    "given earlier, is written under that name"},
                   "2 rendered, 1 failed",
                   2},
        // A line waits for the pictures before it: the name taken twice is
        // known at once, the bad picture only once it is decoded.
        FolderCase{"FailuresInThePicturesOrder",
                   {{"a.png", 1}, {"bad.png", -1}, {"sub/a.bmp", 2}},
                   {"bad.png", "a.png", "sub/a.bmp"},
                   {},
                   {},
                   {{"a.png", "a.png"}},
                   {"kelvane-bitmap: cannot open picture '{work}/bad.png': not a picture Qt can read",
                    "kelvane-bitmap: cannot write '{out}/a.png' for '{work}/sub/a.bmp': the picture '{work}/a.png', "
                    "given earlier, is written under that name"},
                   "1 rendered, 2 failed",
                   2},
        // Every line stays one line: names have their control characters
        // escaped, whichever line names them.
        FolderCase{"ControlCharactersInNames",
                   {{"new\nline.png", 1}, {"esc\x1b.png", 2}, {"tab\t.png", -1}},
                   {"new\nline.png", "esc\x1b.png", "tab\t.png"},
                   {"esc\x1b.png"},
                   {},
                   {{"new\nline.png", "new\nline.png"}},
                   {"kelvane-bitmap: cannot write '{out}/esc\\x1b.png': it is already there (--force replaces it)",
                    "kelvane-bitmap: cannot open picture '{work}/tab\\t.png': not a picture Qt can read"},
                   "1 rendered, 2 failed",
                   2}),
                       ::testing::Values(Cores::All, Cores::One)),
    [](const ::testing::TestParamInfo<std::tuple<FolderCase, Cores>> &info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == Cores::All ? "OnAllCores" : "OnOneCore");
    });

// A folder nothing can be written into is refused with one line before any
// picture is opened.
TEST(FolderRenderRefusalTest, FolderThatCannotBeWrittenIsRefusedAtOnce)
{
    QTemporaryDir work;
    const QString picture = work.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(testPicture(1).save(picture));
    QFile file(work.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct
    {
        QString folder;
        QString reason;
    } table[] = {
        {work.filePath(QStringLiteral("file")), QStringLiteral("it is not a folder")},
        {work.filePath(QStringLiteral("file/out")), QStringLiteral("a part of its path is not a folder")},
        {work.filePath(QStringLiteral("missing/out")), QStringLiteral("its folder does not exist")},
        // No one may make files there, whoever runs the test.
        {QStringLiteral("/proc/self"), QStringLiteral("permission denied")},
    };
    for (const auto &row : table) {
        const ProgramRun run =
            runBatchProgram({QStringLiteral("--output-dir"), row.folder, picture, picture}, work.path());
        EXPECT_EQ(run.status, 2) << row.folder.toStdString();
        EXPECT_EQ(linesOf(run.error),
                  QStringList{QStringLiteral("kelvane-bitmap: cannot write into '%1': %2").arg(row.folder, row.reason)});
    }
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("missing"))));
}

// Symbolic links in the output folder, dangling or to a file elsewhere,
// are never written through: without --force they are left as they are,
// with it each is replaced by its picture, and what they led to is kept.
TEST(FolderRenderRefusalTest, LinksInTheOutputFolderAreNotWrittenThrough)
{
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkdir(out));
    const QString victim = work.filePath(QStringLiteral("victim"));
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();
    ASSERT_TRUE(QFile::link(victim, out + QStringLiteral("/a.png")));
    ASSERT_TRUE(QFile::link(work.filePath(QStringLiteral("nothere")), out + QStringLiteral("/b.png")));
    QStringList pictures;
    for (const char *name : {"a.png", "b.png"}) {
        pictures << work.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(testPicture(1).save(pictures.back()));
    }
    const ProgramRun left = runBatchProgram(QStringList{QStringLiteral("--output-dir"), out} + pictures, work.path());
    EXPECT_EQ(left.status, 2);
    for (const char *name : {"a.png", "b.png"}) {
        EXPECT_TRUE(linesOf(left.error).contains(
            QStringLiteral("kelvane-bitmap: cannot write '%1/%2': it is already there (--force replaces it)")
                .arg(out, QString::fromLatin1(name))))
            << name << ": " << left.error.toStdString();
        EXPECT_TRUE(QFileInfo(out + QLatin1Char('/') + QLatin1String(name)).isSymLink()) << name;
    }

    const ProgramRun replaced =
        runBatchProgram(QStringList{QStringLiteral("--output-dir"), out, QStringLiteral("--force")} + pictures, work.path());
    EXPECT_EQ(replaced.status, 0) << replaced.error.toStdString();
    for (const char *name : {"a.png", "b.png"}) {
        const QFileInfo written(out + QLatin1Char('/') + QLatin1String(name));
        EXPECT_FALSE(written.isSymLink()) << name;
        EXPECT_FALSE(QImage(written.filePath()).isNull()) << name;
    }
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("nothere"))));
}

// A missing folder whose own folder is there is made.
TEST(FolderRenderRefusalTest, MissingFolderIsMade)
{
    QTemporaryDir work;
    const QString picture = work.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(testPicture(1).save(picture));
    const QString out = work.filePath(QStringLiteral("new"));
    const ProgramRun run = runBatchProgram({QStringLiteral("--output-dir"), out, picture}, work.path());
    EXPECT_EQ(run.status, 0) << run.error.toStdString();
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/a.png")).isFile());
}

// A picture on standard input, for the one-picture batch render: the same
// pixels as from its file.
TEST(StandardInputTest, PictureOnStandardInputRendersAsFromItsFile)
{
    QTemporaryDir work;
    const QString picture = work.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(testPicture(2).save(picture));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    const QString fromFile = work.filePath(QStringLiteral("file.png"));
    const QString fromInput = work.filePath(QStringLiteral("input.png"));
    ASSERT_EQ(runBatchProgram({QStringLiteral("--angle=30"), QStringLiteral("--output"), fromFile, picture}, work.path()).status, 0);
    const ProgramRun run =
        runBatchProgram({QStringLiteral("--angle=30"), QStringLiteral("--output"), fromInput, QStringLiteral("-")},
                   work.path(), bytes);
    ASSERT_EQ(run.status, 0) << run.error.toStdString();
    EXPECT_EQ(QImage(fromInput), QImage(fromFile));

    const ProgramRun empty =
        runBatchProgram({QStringLiteral("--output"), fromInput, QStringLiteral("-")}, work.path(), QByteArray());
    EXPECT_EQ(empty.status, 2);
    EXPECT_EQ(linesOf(empty.error), QStringList{QStringLiteral("kelvane-bitmap: cannot open picture '-': the file is empty")});
}

// Starts `process` rendering `pictures` pictures of its own into `out`,
// and returns once the first is written (or it ended, or 30 s passed).
void runUntilTheFirstPictureIsWritten(QProcess &process, const QTemporaryDir &work, const QString &out, int pictures)
{
    QStringList arguments{QStringLiteral("--angle=30"), QStringLiteral("--output-dir"), out};
    for (int seed = 0; seed < pictures; ++seed) {
        const QString picture = work.filePath(QStringLiteral("p%1.png").arg(seed));
        ASSERT_TRUE(testPicture(seed).scaled(300, 200).save(picture));
        arguments << picture;
    }
    process.setProcessEnvironment(e2e::programEnvironment(e2e::Display::None, work.path()));
    process.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), arguments);
    ASSERT_TRUE(process.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (QDir(out).entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty() && waited.elapsed() < 30000 &&
           process.state() == QProcess::Running)
        QThread::msleep(1);
}

// Stopped by SIGTERM once the first picture is written: the pictures being
// written are finished, no more are begun, and nothing partial is left.
// However far it got, every file there is whole, the summary adds up, and
// the run ends with SIGTERM's status, also when it had begun every picture.
TEST(FolderRenderStopTest, StoppedRunLeavesOnlyWholeFiles)
{
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("out"));
    constexpr int Pictures = 40;
    QProcess process;
    runUntilTheFirstPictureIsWritten(process, work, out, Pictures);
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(30000));

    const QStringList lines = linesOf(process.readAllStandardError());
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    const QRegularExpressionMatch summary =
        QRegularExpression(QStringLiteral("^kelvane-bitmap: (\\d+) rendered, 0 failed(, (\\d+) not begun)? \\(stopped\\)$"))
            .match(lines.front());
    ASSERT_TRUE(summary.hasMatch()) << lines.front().toStdString();
    const int rendered = summary.captured(1).toInt();
    EXPECT_EQ(rendered + summary.captured(3).toInt(), Pictures);
    EXPECT_EQ(process.exitCode(), 128 + SIGTERM);

    const QStringList left = QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left.size(), rendered) << left.join(' ').toStdString();
    for (const QString &name : left) {
        EXPECT_TRUE(name.startsWith('p') && name.endsWith(QStringLiteral(".png"))) << name.toStdString();
        EXPECT_FALSE(QImage(QDir(out).filePath(name)).isNull()) << name.toStdString() << " is not whole";
    }
}

// The lanes the run started: its children started with --render-lane.
QList<pid_t> lanesOf(qint64 parent)
{
    QList<pid_t> lanes;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile status(QStringLiteral("/proc/%1/stat").arg(entry));
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!status.open(QIODevice::ReadOnly) || !command.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces.
        const QByteArray stat = status.readAll();
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == parent && command.readAll().contains("--render-lane"))
            lanes << pid_t(entry.toInt());
    }
    return lanes;
}

// Who a hangup is sent to.
enum class Hangup { ToTheFirstProcess, ToTheLanesToo };

// Renders `pictures` pictures, started with SIGHUP ignored as nohup starts
// the program, and sends a hangup once the first is written: it does not
// stop the run, and every picture is rendered.
void expectAnIgnoredHangupToBeIgnored(int pictures, Hangup hangup)
{
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("out"));
    QProcess process;
    process.setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
    runUntilTheFirstPictureIsWritten(process, work, out, pictures);
    if (hangup == Hangup::ToTheLanesToo) {
        const QList<pid_t> lanes = lanesOf(process.processId());
        ASSERT_FALSE(lanes.isEmpty());
        for (const pid_t lane : lanes)
            ::kill(lane, SIGHUP);
    }
    ::kill(pid_t(process.processId()), SIGHUP);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(linesOf(process.readAllStandardError()),
              QStringList{QStringLiteral("kelvane-bitmap: %1 rendered, 0 failed").arg(pictures)});
}

TEST(FolderRenderStopTest, AnIgnoredHangupStaysIgnored)
{
    expectAnIgnoredHangupToBeIgnored(12, Hangup::ToTheFirstProcess);
}

// The lanes keep it ignored too: a hangup that reaches them as well as the
// first process, as a terminal's reaches the whole process group.
TEST(FolderRenderStopTest, AnIgnoredHangupStaysIgnoredInTheLanes)
{
    if (QThread::idealThreadCount() < 6)
        GTEST_SKIP() << "with fewer than six cores there are no lanes";
    expectAnIgnoredHangupToBeIgnored(40, Hangup::ToTheLanesToo);
}

// A run into a folder, its first picture written, and its lanes.
class KilledLaneTest : public ::testing::Test
{
protected:
    static constexpr int Pictures = 40;

    void SetUp() override
    {
        if (QThread::idealThreadCount() < 6)
            GTEST_SKIP() << "with fewer than six cores there are no lanes";
        runUntilTheFirstPictureIsWritten(process, work, out, Pictures);
        lanes = lanesOf(process.processId());
        ASSERT_FALSE(lanes.isEmpty());
    }

    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("out"));
    QProcess process;
    QList<pid_t> lanes;
};

// A lane that dies (here killed) fails each picture it had not told of,
// each with its line; the others go on, and the run ends with status 2.
TEST_F(KilledLaneTest, AKilledLaneFailsItsPicturesWithTheirLines)
{
    ::kill(lanes.front(), SIGKILL);
    ASSERT_TRUE(process.waitForFinished(30000));

    EXPECT_EQ(process.exitCode(), 2);
    QStringList lines = linesOf(process.readAllStandardError());
    ASSERT_FALSE(lines.isEmpty());
    const QRegularExpressionMatch summary =
        QRegularExpression(QStringLiteral("^kelvane-bitmap: (\\d+) rendered, (\\d+) failed$")).match(lines.takeLast());
    ASSERT_TRUE(summary.hasMatch());
    const int failed = summary.captured(2).toInt();
    EXPECT_EQ(summary.captured(1).toInt() + failed, Pictures);
    EXPECT_GE(failed, 1);
    EXPECT_EQ(lines.size(), failed);
    for (const QString &line : lines)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^kelvane-bitmap: cannot render '.*/p\\d+\\.png': the process "
                                                      "rendering it failed \\(killed\\)$"))
                        .match(line)
                        .hasMatch())
            << line.toStdString();
    // Every rendered picture is there. A picture the lane had moved into
    // place but not yet reported when it was killed is there too, whole,
    // though its line says it failed: only the lane knew it was done.
    const int written = int(QDir(out).entryList(QDir::Files).size());
    EXPECT_GE(written, Pictures - failed);
    EXPECT_LE(written, Pictures);
}

// Stops `lanes` and waits until each is stopped (state "T" in its stat).
void stopLanes(const QList<pid_t> &lanes)
{
    for (const pid_t lane : lanes)
        ::kill(lane, SIGSTOP);
    for (const pid_t lane : lanes)
        for (int tries = 0; tries < 1000; ++tries) {
            QFile status(QStringLiteral("/proc/%1/stat").arg(lane));
            if (!status.open(QIODevice::ReadOnly))
                break;
            const QByteArray stat = status.readAll();
            if (stat.mid(stat.lastIndexOf(')') + 2, 1) == "T")
                break;
            QThread::usleep(200);
        }
}

// The temporary file in `out` that `lane` has open for writing, if any: a
// named one, or an unnamed one (O_TMPFILE), which /proc shows as
// "#INODE (deleted)".
QString temporaryOpenIn(pid_t lane, const QString &out)
{
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(lane));
    for (const QString &descriptor : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QFileInfo target(QFile::symLinkTarget(descriptors.filePath(descriptor)));
        const QString name = target.fileName();
        const bool unnamed = name.startsWith(QLatin1Char('#')) && name.endsWith(QLatin1String(" (deleted)"));
        if (target.absolutePath() == QFileInfo(out).canonicalFilePath() && (name.endsWith(".part") || unnamed))
            return target.fileName();
    }
    return {};
}

// A lane killed while it writes a picture leaves no temporary file: the
// run removes those bearing its process id, and nothing else there.
TEST_F(KilledLaneTest, AKilledLaneLeavesNoTemporaryFile)
{
    // Stopped, all of them, until one is caught with a temporary file open.
    pid_t killed = -1;
    QString temporary;
    for (int tries = 0; tries < 2000 && killed < 0 && process.state() == QProcess::Running; ++tries) {
        stopLanes(lanes);
        for (const pid_t lane : lanes)
            if (temporary = temporaryOpenIn(lane, out); !temporary.isEmpty()) {
                killed = lane;
                break;
            }
        if (killed < 0) {
            for (const pid_t lane : lanes)
                ::kill(lane, SIGCONT);
            QThread::usleep(500);
        }
    }
    ASSERT_GT(killed, 0) << "no lane was caught writing";
    // Names the run must leave: another process's, another ending, a folder.
    const QString pid = QString::number(killed);
    const QStringList others{".kelvane-bitmap-" + pid + "0-abc.part", ".kelvane-bitmap-" + pid + "-abc.part.kept",
                             "kelvane-bitmap-" + pid + "-abc.part"};
    for (const QString &name : others) {
        QFile file(QDir(out).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(out).mkdir(".kelvane-bitmap-" + pid + "-folder.part"));
    ::kill(killed, SIGKILL);
    for (const pid_t lane : lanes)
        ::kill(lane, SIGCONT);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 2);

    EXPECT_FALSE(QFileInfo::exists(QDir(out).filePath(temporary))) << temporary.toStdString() << " is left";
    QStringList left = QDir(out).entryList({QStringLiteral("*.part*")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    QStringList expected = others + QStringList{".kelvane-bitmap-" + pid + "-folder.part"};
    expected.sort();
    EXPECT_EQ(left.join(' ').toStdString(), expected.join(' ').toStdString());
}

// On a terminal (a pseudo-terminal made by script(1)) the progress bar is
// drawn on stderr, in place, and wiped before the summary.
TEST(ProgressBarTest, DrawnOnATerminalAndWipedAtTheEnd)
{
    QTemporaryDir work;
    QStringList command{QStringLiteral(KELVANE_BITMAP_EXECUTABLE), QStringLiteral("--angle=30"),
                        QStringLiteral("--output-dir"), work.filePath(QStringLiteral("out"))};
    for (int seed = 1; seed <= 3; ++seed) {
        const QString picture = work.filePath(QStringLiteral("p%1.png").arg(seed));
        ASSERT_TRUE(testPicture(seed).save(picture));
        command << picture;
    }
    // The terminal's input, too: standard input there is refused at once.
    const QString refused =
        QStringLiteral("%1 --output %2 -").arg(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), work.filePath("x.png"));
    const ProgramRun run = runBatchProgram(QStringLiteral("script"),
                                      {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-c"),
                                       command.join(QLatin1Char(' ')) + QStringLiteral("; ") + refused,
                                       QStringLiteral("/dev/null")},
                                      work.path());
    ASSERT_EQ(run.status, 2) << run.error.toStdString();
    const QByteArray screen = run.output;
    // Drawn once the first picture is rendered: the count, the bar and the
    // picture's name.
    EXPECT_TRUE(screen.startsWith("\r0/3 [------------------------]  ")) << screen.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\r0/3 \\[-+\\]  .*/p[123]\\.png\x1b\\[K"))
                    .match(QString::fromLocal8Bit(screen))
                    .hasMatch())
        << screen.toStdString();
    // Drawn in place: no new line until the bar is wiped, just before the
    // summary.
    const qsizetype summary = screen.indexOf("kelvane-bitmap: 3 rendered, 0 failed");
    ASSERT_GT(summary, 0) << screen.toStdString();
    EXPECT_EQ(screen.left(summary).count('\n'), 0);
    EXPECT_TRUE(screen.left(summary).endsWith("\r\x1b[K")) << screen.toStdString();
    EXPECT_TRUE(screen.contains("kelvane-bitmap: cannot open picture '-': standard input is a terminal, not a picture"));
}

// The threads of process `pid` that render: its main thread and its render
// pool's, which carry the pool's own name. A sanitizer's thread, or Qt's,
// is neither.
int renderThreadsOf(pid_t pid)
{
    const QString folder = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList tasks = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (tasks.isEmpty())
        return 0;
    int threads = 1;
    for (const QString &task : tasks) {
        QFile comm(folder + QLatin1Char('/') + task + QStringLiteral("/comm"));
        threads += comm.open(QIODevice::ReadOnly) &&
                   comm.readAll().trimmed() == QByteArray(threads::WorkerPool::RenderThreadName);
    }
    return threads;
}

// The lanes share the cores: large pictures, which each lane renders on
// all the threads of its render pool, take no more render threads in all
// than there are cores (the lanes' main threads among them, which render
// too), seen in each lane at its busiest.
TEST(FolderRenderLanesTest, TheLanesRenderOnTheirShareOfTheCoresAlone)
{
    const int cores = QThread::idealThreadCount();
    if (cores < 6)
        GTEST_SKIP() << "with fewer than six cores there are no lanes";
    QTemporaryDir work;
    // Large enough for a render on every thread of a pool.
    QImage large(1200, 1000, QImage::Format_RGB32);
    large.fill(0x336699);
    QStringList arguments{QStringLiteral("--angle=30"), QStringLiteral("--output-dir"), work.filePath(QStringLiteral("out"))};
    const int pictures = 3 * cores;
    for (int i = 0; i < pictures; ++i) {
        arguments << work.filePath(QStringLiteral("p%1.png").arg(i));
        ASSERT_TRUE(large.save(arguments.back()));
    }
    QProcess process;
    process.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), arguments);
    ASSERT_TRUE(process.waitForStarted());
    std::map<pid_t, int> busiest;
    QElapsedTimer clock;
    clock.start();
    bool finished = false;
    while (!finished && clock.elapsed() < 60000) {
        for (const pid_t lane : lanesOf(process.processId()))
            busiest[lane] = std::max(busiest[lane], renderThreadsOf(lane));
        finished = process.waitForFinished(5);
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    ASSERT_GE(busiest.size(), 2u) << "no lanes seen";
    int inAll = 0;
    for (const auto &[lane, threads] : busiest) {
        // Each lane used a pool of its own beside its main thread.
        EXPECT_GE(threads, 2) << "lane " << lane;
        inAll += threads;
    }
    EXPECT_LE(inAll, cores) << busiest.size() << " lanes";
}

} // namespace
