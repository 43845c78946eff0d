// What a batch render may never do to files, run as the built program:
// change anything outside its output folder while another program plants
// links and files in it, replace a file another program made there without
// --force, replace one of the run's own pictures, or crash under a low
// limit on open files.
#include "BatchProgram.h"
#include "ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>
#include <map>
#include <ostream>
#include <random>
#include <thread>
#include <vector>

namespace {

using e2e::linesOf;
using e2e::runBatchProgram;
using e2e::testPicture;

// Name, kind, inode and contents of every file below `folder`.
std::map<QString, QByteArray> snapshot(const QString &folder)
{
    std::map<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        struct stat status = {};
        ::lstat(QFile::encodeName(name).constData(), &status);
        QByteArray entry = QByteArray::number(status.st_mode) + ' ' + QByteArray::number(qulonglong(status.st_ino));
        if (S_ISREG(status.st_mode)) {
            QFile file(name);
            if (file.open(QIODevice::ReadOnly))
                entry += ' ' + file.readAll();
        }
        entries[name] = entry;
    }
    return entries;
}

// Every line is the program's own.
void expectOnlyOwnLines(const QByteArray &error)
{
    for (const QString &line : linesOf(error))
        EXPECT_TRUE(line.startsWith(QStringLiteral("kelvane-bitmap: "))) << line.toStdString();
}

// Another program at work in the output folder while a run writes there.
enum class Planting {
    // Links to a file outside the folder, renamed in over the outputs'
    // names.
    Links,
    // New files made with O_EXCL under the outputs' names.
    Files,
};

struct RaceCase
{
    const char *name;
    Planting planting;
    bool force;

    friend void PrintTo(const RaceCase &value, std::ostream *out) { *out << value.name; }
};

class PlantingRaceTest : public ::testing::TestWithParam<RaceCase>
{
};

constexpr int RacePictures = 60;
constexpr int RaceRuns = 8;

// Plants links for a moment over and over, or a file every few hundred
// microseconds, at names chosen at random, until told to stop; the files
// it made stay open, so that one replaced afterwards is told by its link
// count.
class Planter
{
public:
    Planter(Planting planting, QString folder, QString victim)
        : m_planting(planting), m_folder(std::move(folder)), m_victim(std::move(victim))
    {
        // Links on several threads at once, for more of them.
        const int threads = planting == Planting::Links ? 3 : 1;
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this, i] { run(i); });
    }
    ~Planter()
    {
        stop();
        for (const int file : m_made)
            ::close(file);
    }

    void stop()
    {
        m_stop = true;
        for (std::thread &thread : m_threads)
            if (thread.joinable())
                thread.join();
    }

    // The files it made that are no longer in the folder under their name.
    int madeAndReplaced() const
    {
        int replaced = 0;
        for (const int file : m_made) {
            struct stat status = {};
            replaced += ::fstat(file, &status) == 0 && status.st_nlink == 0;
        }
        return replaced;
    }
    std::size_t made() const { return m_made.size(); }

private:
    void run(int thread)
    {
        std::mt19937 random(12345 + thread);
        for (int planted = 0; !m_stop; ++planted) {
            const QByteArray name =
                QFile::encodeName(QStringLiteral("%1/x%2.png").arg(m_folder).arg(random() % RacePictures));
            if (m_planting == Planting::Links) {
                const QByteArray link = QFile::encodeName(QStringLiteral("%1/.link%2-%3").arg(m_folder).arg(thread).arg(planted));
                if (::symlink(QFile::encodeName(m_victim).constData(), link.constData()) == 0)
                    ::rename(link.constData(), name.constData());
                // Taken away again at once and planted anew, as fast as it
                // can: the name is mostly free when the run looks at it,
                // and may be a link the moment after.
                struct stat status = {};
                if (::lstat(name.constData(), &status) == 0 && S_ISLNK(status.st_mode))
                    ::unlink(name.constData());
                continue;
            }
            {
                const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (file >= 0) {
                    const QByteArray mine = "planted " + QByteArray::number(planted);
                    EXPECT_EQ(::write(file, mine.constData(), std::size_t(mine.size())), mine.size());
                    m_made.push_back(file);
                }
            }
            ::usleep(300);
        }
    }

    Planting m_planting;
    QString m_folder;
    QString m_victim;
    std::atomic<bool> m_stop = false;
    std::vector<int> m_made;
    std::vector<std::thread> m_threads;
};

// Nothing outside the output folder changes, whatever is planted there; a
// file another program made there is replaced only with --force; every
// line is the program's own and nothing half-written is left.
TEST_P(PlantingRaceTest, NothingOutsideTheFolderChanges)
{
    const RaceCase &c = GetParam();
    QTemporaryDir work;
    const QString in = work.filePath(QStringLiteral("in"));
    ASSERT_TRUE(QDir().mkdir(in));
    QStringList pictures;
    for (int i = 0; i < RacePictures; ++i) {
        pictures << QStringLiteral("%1/x%2.png").arg(in).arg(i);
        ASSERT_TRUE(testPicture(i % 7).scaled(120, 90).save(pictures.back()));
    }
    const QString victim = work.filePath(QStringLiteral("victim.txt"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the victim's own words");
    }
    for (int run = 0; run < RaceRuns; ++run) {
        const QString out = work.filePath(QStringLiteral("out%1").arg(run));
        ASSERT_TRUE(QDir().mkdir(out));
        const std::map<QString, QByteArray> before = snapshot(work.path());

        Planter planter(c.planting, out, victim);
        QStringList arguments{QStringLiteral("--angle=30"), QStringLiteral("--output-dir"), out};
        if (c.force)
            arguments << QStringLiteral("--force");
        const e2e::BatchRun result = runBatchProgram(arguments + pictures, work.path());
        planter.stop();

        EXPECT_TRUE(result.status == 0 || result.status == 2) << result.status;
        expectOnlyOwnLines(result.error);
        std::map<QString, QByteArray> after = snapshot(work.path());
        for (auto it = after.begin(); it != after.end();)
            it = it->first.startsWith(out + QLatin1Char('/')) ? after.erase(it) : std::next(it);
        EXPECT_TRUE(after == before) << "run " << run << ": something outside the folder changed";
        if (!c.force) {
            EXPECT_EQ(planter.madeAndReplaced(), 0) << "run " << run << ", of " << planter.made() << " planted";
        }
        for (const QFileInfo &left : QDir(out).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            EXPECT_FALSE(left.fileName().startsWith(QStringLiteral(".kelvane"))) << left.fileName().toStdString();
            if (!left.isSymLink() && !left.fileName().startsWith(QLatin1Char('.'))) {
                QFile file(left.filePath());
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                const QByteArray bytes = file.readAll();
                EXPECT_TRUE(bytes.startsWith("planted ") || !QImage::fromData(bytes).isNull())
                    << left.fileName().toStdString() << " is neither planted nor whole";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Planters, PlantingRaceTest,
                         ::testing::Values(RaceCase{"LinksWithoutForce", Planting::Links, false},
                                           RaceCase{"LinksWithForce", Planting::Links, true},
                                           RaceCase{"FilesWithoutForce", Planting::Files, false},
                                           RaceCase{"FilesWithForce", Planting::Files, true}),
                         [](const ::testing::TestParamInfo<RaceCase> &info) { return std::string(info.param.name); });

// A run's own pictures are never replaced by an output, whatever name
// reaches them: the one-picture render's own picture, a picture in the
// output folder, or another name (a hard link) for one; a symbolic link
// to one is replaced, the picture left as it was.
TEST(RunPicturesTest, ForceNeverReplacesAPictureOfTheRun)
{
    const struct
    {
        const char *name;
        QStringList arguments;
        // A hard link made before the run: {link, picture}.
        QStringList hardLink;
        QStringList symbolicLink;
        QStringList lines;
        int status;
        // The pictures that must be as they were.
        QStringList kept;
        // The file standard input reads, if any.
        QString standardInput = {};
    } table[] = {
        {"OneOfThePicturesInTheFolder",
         {"--output-dir", "D", "--force", "D/cat.bmp", "D/cat.png"},
         {},
         {},
         {"kelvane-bitmap: cannot write 'D/cat.png': it is the picture 'D/cat.png' of this run, which is never replaced",
          "kelvane-bitmap: cannot write 'D/cat.png' for 'D/cat.png': the picture 'D/cat.bmp', given earlier, is "
          "written under that name",
          "kelvane-bitmap: 0 rendered, 2 failed"},
         2,
         {"D/cat.bmp", "D/cat.png"}},
        {"AnotherNameForAPicture",
         {"--output-dir", "D", "--force", "src/dog.png", "src/cat.bmp"},
         {"D/cat.png", "src/dog.png"},
         {},
         {"kelvane-bitmap: cannot write 'D/cat.png': it is the picture 'src/dog.png' of this run, which is never replaced",
          "kelvane-bitmap: 1 rendered, 1 failed"},
         2,
         {"src/dog.png", "src/cat.bmp", "D/cat.png"}},
        {"ALinkToAPictureIsReplaced",
         {"--output-dir", "D", "--force", "src/dog.png", "src/cat.bmp"},
         {},
         {"D/cat.png", "../src/dog.png"},
         {"kelvane-bitmap: 2 rendered, 0 failed"},
         0,
         {"src/dog.png", "src/cat.bmp"}},
        {"TheOnePictureRendersOverItself",
         {"--output", "src/dog.png", "src/dog.png"},
         {},
         {},
         {"kelvane-bitmap: cannot write 'src/dog.png': it is the picture being rendered, which is never replaced"},
         2,
         {"src/dog.png"}},
        {"ThePictureOnStandardInputRendersOverItself",
         {"--output", "src/dog.png", "-"},
         {},
         {},
         {"kelvane-bitmap: cannot write 'src/dog.png': it is the picture being rendered, which is never replaced"},
         2,
         {"src/dog.png"},
         "src/dog.png"},
    };
    for (const auto &row : table) {
        QTemporaryDir work;
        ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("D")));
        ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("src")));
        ASSERT_TRUE(testPicture(1).save(work.filePath(QStringLiteral("D/cat.png")), "PNG"));
        ASSERT_TRUE(testPicture(2).save(work.filePath(QStringLiteral("D/cat.bmp")), "BMP"));
        ASSERT_TRUE(testPicture(3).save(work.filePath(QStringLiteral("src/dog.png")), "PNG"));
        ASSERT_TRUE(testPicture(4).save(work.filePath(QStringLiteral("src/cat.bmp")), "BMP"));
        if (!row.hardLink.isEmpty()) {
            QFile::remove(work.filePath(row.hardLink[0]));
            ASSERT_EQ(::link(QFile::encodeName(work.filePath(row.hardLink[1])).constData(),
                             QFile::encodeName(work.filePath(row.hardLink[0])).constData()),
                      0);
        }
        if (!row.symbolicLink.isEmpty()) {
            QFile::remove(work.filePath(row.symbolicLink[0]));
            ASSERT_TRUE(QFile::link(row.symbolicLink[1], work.filePath(row.symbolicLink[0])));
        }
        std::map<QString, QByteArray> pictures;
        for (const QString &picture : row.kept) {
            QFile file(work.filePath(picture));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            pictures[picture] = file.readAll();
        }

        QProcess program;
        program.setWorkingDirectory(work.path());
        program.setProcessEnvironment(e2e::programEnvironment(e2e::Display::None, work.path()));
        if (!row.standardInput.isEmpty())
            program.setStandardInputFile(work.filePath(row.standardInput));
        program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), row.arguments);
        ASSERT_TRUE(program.waitForFinished(60000)) << row.name;
        EXPECT_EQ(program.exitCode(), row.status) << row.name;
        QStringList lines = linesOf(program.readAllStandardError());
        EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(), row.lines.join(QLatin1Char('\n')).toStdString()) << row.name;
        for (const auto &[picture, bytes] : pictures) {
            QFile file(work.filePath(picture));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << row.name << ": " << picture.toStdString();
            EXPECT_EQ(file.readAll(), bytes) << row.name << ": " << picture.toStdString() << " was replaced";
        }
    }
}

// --output never writes through a symbolic link: a link to a file, or to
// nothing, is refused and what it leads to left as it was; a link to a
// stream (as /dev/stdout is) is written into.
TEST(RunPicturesTest, OutputThroughALinkIsRefused)
{
    QTemporaryDir work;
    const QString victim = work.filePath(QStringLiteral("victim.txt"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the victim's own words");
    }
    const struct
    {
        const char *name;
        QString target;
        int status;
        QString reason;
    } table[] = {
        {"ToAFile", victim, 2, "it is a symbolic link (name the file it leads to)"},
        {"ToNothing", work.filePath("nothing.png"), 2, "it is a symbolic link (name the file it leads to)"},
        {"ToAStream", "/dev/null", 0, {}},
    };
    for (const auto &row : table) {
        const QString link = work.filePath(QStringLiteral("%1.png").arg(QLatin1String(row.name)));
        ASSERT_TRUE(QFile::link(row.target, link));
        const e2e::BatchRun run = runBatchProgram({QStringLiteral("--output"), link}, work.path());
        EXPECT_EQ(run.status, row.status) << row.name;
        EXPECT_EQ(linesOf(run.error),
                  row.reason.isEmpty() ? QStringList()
                                       : QStringList{QStringLiteral("kelvane-bitmap: cannot write '%1': %2").arg(link, row.reason)})
            << row.name;
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << row.name;
    }
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the victim's own words"));
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("nothing.png"))));
}

// Under a low limit on open files (ulimit -n) the run takes fewer lanes,
// fewer threads or none, and still renders every picture: nothing
// crashes, and nothing but its own lines reaches stderr. Started as from a
// shell, with only the standard streams open below the limit (a test
// runner may leave some of its own open).
TEST(DescriptorLimitTest, EveryPictureIsRenderedUnderALowLimit)
{
    QTemporaryDir work;
    constexpr int Pictures = 40;
    QStringList pictures;
    for (int i = 0; i < Pictures; ++i) {
        pictures << work.filePath(QStringLiteral("p%1.png").arg(i));
        ASSERT_TRUE(testPicture(i % 5).save(pictures.back()));
    }
#if defined(__SANITIZE_ADDRESS__)
    // UndefinedBehaviorSanitizer checks a virtual call by writing the
    // object's bytes into a pipe of its own, which it cannot make while the
    // run holds every descriptor the limit allows: at 8 and 10 it reports a
    // thread's end as a bad call. Those limits are tested without it.
    const std::initializer_list<int> limits{12, 16};
#else
    const std::initializer_list<int> limits{8, 10, 12, 16};
#endif
    for (const int limit : limits) {
        const QString out = work.filePath(QStringLiteral("out%1").arg(limit));
        const e2e::BatchRun run = e2e::runBatchProgram(
            QStringLiteral("sh"),
            QStringList{QStringLiteral("-c"), QStringLiteral("exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; ulimit -n %1 && exec \"$0\" \"$@\"").arg(limit),
                        QStringLiteral(KELVANE_BITMAP_EXECUTABLE), QStringLiteral("--output-dir"), out} +
                pictures,
            work.path());
        EXPECT_EQ(run.status, 0) << "ulimit -n " << limit << ": " << run.error.toStdString();
        EXPECT_EQ(run.error, QByteArray("kelvane-bitmap: 40 rendered, 0 failed\n")) << "ulimit -n " << limit;
        const QStringList written = QDir(out).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(written.size(), Pictures) << "ulimit -n " << limit;
        for (const QString &name : written)
            EXPECT_FALSE(QImage(QDir(out).filePath(name)).isNull()) << "ulimit -n " << limit << ": " << name.toStdString();
    }
}

// A lane is started only by the program itself: typed, its option is
// unknown, and it writes nothing.
TEST(InternalModesTest, TypedInternalOptionsAreUnknown)
{
    QTemporaryDir work;
    const QString picture = work.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(testPicture(1).save(picture));
    const QString tryHelp = QStringLiteral("Try 'kelvane-bitmap --help'.");
    const struct
    {
        QStringList arguments;
        QString line;
    } table[] = {
        {{"--render-lane", "2", "--output-dir", work.filePath("out"), picture},
         "kelvane-bitmap: unknown option '--render-lane'"},
        {{"--render-lane", "0123456789abcdef0123456789abcdef"}, "kelvane-bitmap: unknown option '--render-lane'"},
        {{"--decode-picture-from-stdin", QString::number(::getpid())},
         "kelvane-bitmap: unknown option '--decode-picture-from-stdin'"},
    };
    for (const auto &row : table) {
        const e2e::BatchRun run = runBatchProgram(row.arguments, work.path());
        EXPECT_EQ(run.status, 2) << row.arguments.join(' ').toStdString();
        EXPECT_EQ(run.output, QByteArray()) << row.arguments.join(' ').toStdString();
        EXPECT_EQ(linesOf(run.error), (QStringList{row.line, tryHelp})) << row.arguments.join(' ').toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("out"))));
}

// What is at the output's name before a killed run.
enum class Before { Nothing, AnEarlierFile };

struct KillCase
{
    const char *name;
    // The arguments but the picture, OUT standing for the output folder.
    QStringList arguments;
    // The output's name in the output folder.
    QString output;
    Before before;
};

// A run killed with SIGKILL at random points, from its start to its end,
// over and over: each time the output folder holds the output whole (as a
// run that is not killed writes it) or not at all, or what was there
// before, and no file besides. Replacing a file leaves at most the one
// hidden file of the instant it is renamed over it (which a kill rarely
// hits), never one half written.
TEST(KilledRunTest, ASigkillAtAnyPointLeavesNoFileBehind)
{
    QTemporaryDir work;
    const QString picture = work.filePath(QStringLiteral("large.png"));
    {
        QImage large(2000, 1500, QImage::Format_RGB32);
        for (int y = 0; y < large.height(); ++y)
            for (int x = 0; x < large.width(); ++x)
                large.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
        ASSERT_TRUE(large.save(picture));
    }
    const QImage earlier = testPicture(3);
    const KillCase cases[] = {
        {"output", {"--angle=30", "--output", "OUT/turned.png"}, "turned.png", Before::Nothing},
        {"output_dir", {"--angle=30", "--output-dir", "OUT"}, "large.png", Before::Nothing},
        {"output_over_a_file", {"--angle=30", "--output", "OUT/turned.png"}, "turned.png", Before::AnEarlierFile},
        {"output_dir_forced_over_a_file", {"--angle=30", "--force", "--output-dir", "OUT"}, "large.png",
         Before::AnEarlierFile},
    };
    constexpr int Kills = 12;
    std::mt19937 random(2026);
    for (const KillCase &row : cases) {
        SCOPED_TRACE(row.name);
        const QString out = work.filePath(QString::fromLatin1(row.name));
        ASSERT_TRUE(QDir().mkpath(out));
        QStringList arguments;
        for (const QString &argument : row.arguments)
            arguments << QString(argument).replace(QLatin1String("OUT"), out);
        arguments << picture;
        const QString target = QDir(out).filePath(row.output);
        const auto prepare = [&] {
            for (const QString &name : QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                QFile::remove(QDir(out).filePath(name));
            if (row.before == Before::AnEarlierFile) {
                ASSERT_TRUE(earlier.save(target, "PNG"));
            }
        };
        const auto start = [&](QProcess &process) {
            process.setProcessEnvironment(e2e::programEnvironment(e2e::Display::None, work.path()));
            process.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), arguments);
            return process.waitForStarted();
        };
        // The whole run once, timed: the output it writes, and how long
        // the kills may wait.
        prepare();
        QElapsedTimer clock;
        clock.start();
        QProcess whole;
        ASSERT_TRUE(start(whole));
        ASSERT_TRUE(whole.waitForFinished(60000));
        const qint64 runMicroseconds = clock.nsecsElapsed() / 1000;
        ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
        const QImage written(target);
        ASSERT_FALSE(written.isNull());

        int hidden = 0;
        for (int kill = 0; kill < Kills; ++kill) {
            prepare();
            const auto wait = std::uniform_int_distribution<qint64>(0, runMicroseconds)(random);
            QProcess process;
            ASSERT_TRUE(start(process));
            QThread::usleep(static_cast<unsigned long>(wait));
            ::kill(pid_t(process.processId()), SIGKILL);
            ASSERT_TRUE(process.waitForFinished(30000));
            QStringList left =
                QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            const bool there = left.removeAll(row.output) > 0;
            if (there) {
                const QImage found(target);
                const bool whole = found == written || (row.before == Before::AnEarlierFile && found == earlier);
                EXPECT_TRUE(whole) << "killed after " << wait << " us: " << row.output.toStdString() << " is not whole";
            } else {
                EXPECT_EQ(row.before, Before::Nothing) << "killed after " << wait << " us: the earlier file is gone";
            }
            if (row.before == Before::AnEarlierFile && left.size() == 1 &&
                left.front().startsWith(QStringLiteral(".kelvane-bitmap-")) && left.front().endsWith(QStringLiteral(".part")) &&
                QImage(QDir(out).filePath(left.front())) == written) {
                ++hidden;
                left.clear();
            }
            EXPECT_EQ(left.join(' ').toStdString(), "") << "killed after " << wait << " us";
        }
        // The instant of the rename is hit rarely, if ever.
        EXPECT_LE(hidden, 1);
    }
}

} // namespace
