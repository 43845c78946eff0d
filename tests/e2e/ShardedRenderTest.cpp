#include "BatchProgram.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using e2e::runBatchProgram;

// The files of a folder, by name, with their bytes.
std::map<QString, QByteArray> filesIn(const QString &folder)
{
    std::map<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files[name] = file.readAll();
    }
    return files;
}

// The summary's lines as JSON objects, each line checked to be one.
std::vector<QJsonObject> summaryOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<QJsonObject> lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        lines.push_back(document.object());
    }
    return lines;
}

// A list of pictures, one damaged, in a folder of its own.
class ShardedRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QByteArray names;
        for (int seed = 0; seed < 12; ++seed) {
            const QString name = QStringLiteral("picture-%1.png").arg(seed);
            ASSERT_TRUE(e2e::testPicture(seed).save(folder.filePath(name)));
            names += folder.filePath(name).toUtf8() + '\n';
        }
        // Two pictures that would be written under one name: the first
        // named keeps it, in a run of one share as of all.
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("a")) && QDir(folder.path()).mkpath(QStringLiteral("b")));
        ASSERT_TRUE(e2e::testPicture(20).save(folder.filePath(QStringLiteral("a/same.png"))));
        ASSERT_TRUE(e2e::testPicture(21).save(folder.filePath(QStringLiteral("b/same.bmp"))));
        names += folder.filePath(QStringLiteral("a/same.png")).toUtf8() + '\n';
        names += folder.filePath(QStringLiteral("b/same.bmp")).toUtf8() + '\n';
        QFile damaged(folder.filePath(QStringLiteral("damaged.png")));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("\x89PNG\r\n\x1a\n cut short");
        damaged.close();
        names += folder.filePath(QStringLiteral("damaged.png")).toUtf8() + '\n';
        QFile list(listPath);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(names);
    }

    e2e::BatchRun render(const QString &out, const QStringList &more)
    {
        return runBatchProgram(QStringList{QStringLiteral("--angle"), QStringLiteral("30"), QStringLiteral("--files-from"),
                                           listPath, QStringLiteral("--output-dir"), out} +
                                   more,
                               folder.path());
    }

    QTemporaryDir folder;
    const QString listPath = folder.filePath(QStringLiteral("list.txt"));
};

// N shards of one list give, together, exactly one unsharded run's files,
// byte for byte, each picture in exactly one shard; each run's summary says
// what became of its own pictures, and its last line gives its totals.
TEST_F(ShardedRenderTest, ShardsTogetherWriteWhatOneRunWrites)
{
    const QString whole = folder.filePath(QStringLiteral("whole"));
    const e2e::BatchRun unsharded = render(whole, {QStringLiteral("--summary"), folder.filePath("whole.json")});
    EXPECT_EQ(unsharded.status, 2) << unsharded.error.toStdString();
    const std::map<QString, QByteArray> expected = filesIn(whole);
    ASSERT_EQ(expected.size(), 13u);

    const std::vector<QJsonObject> summary = summaryOf(folder.filePath("whole.json"));
    ASSERT_EQ(summary.size(), 16u);
    EXPECT_EQ(summary.back(), (QJsonObject{{"total", 15}, {"written", 13}, {"failed", 2}, {"skipped", 0}}));
    int failed = 0;
    for (std::size_t i = 0; i + 1 < summary.size(); ++i) {
        const QJsonObject &line = summary[i];
        EXPECT_EQ(line.keys(), (QStringList{"input", "ms", "output", "reason", "status"}));
        if (line["status"] == QStringLiteral("failed")) {
            ++failed;
            EXPECT_TRUE(line["input"].toString().endsWith(QStringLiteral("damaged.png")) ||
                        line["input"].toString().endsWith(QStringLiteral("b/same.bmp")))
                << line["input"].toString().toStdString();
            EXPECT_TRUE(e2e::linesOf(unsharded.error).contains(line["reason"].toString()))
                << line["reason"].toString().toStdString();
        } else {
            EXPECT_EQ(line["status"], QStringLiteral("written"));
            EXPECT_EQ(line["reason"], QString());
            EXPECT_TRUE(QFile::exists(line["output"].toString())) << line["output"].toString().toStdString();
        }
    }
    EXPECT_EQ(failed, 2);

    for (const int shares : {1, 2, 3, 7}) {
        SCOPED_TRACE(std::to_string(shares) + " shards");
        const QString together = folder.filePath(QStringLiteral("shards-%1").arg(shares));
        std::multiset<QString> inputs;
        for (int share = 1; share <= shares; ++share) {
            const QString summaryPath = folder.filePath(QStringLiteral("shard-%1-%2.json").arg(share).arg(shares));
            const e2e::BatchRun run = render(together, {QStringLiteral("--shard"), QStringLiteral("%1/%2").arg(share).arg(shares),
                                                        QStringLiteral("--summary"), summaryPath});
            EXPECT_TRUE(run.status == 0 || run.status == 2) << run.error.toStdString();
            for (const QJsonObject &line : summaryOf(summaryPath))
                if (line.contains("input"))
                    inputs.insert(line["input"].toString());
        }
        EXPECT_EQ(filesIn(together), expected);
        EXPECT_EQ(inputs.size(), 15u) << "a picture rendered twice, or by no shard";
        EXPECT_EQ(std::set<QString>(inputs.begin(), inputs.end()).size(), 15u);
    }
}

// The summary is never written over one of the run's pictures, in any share,
// nor through a link; the picture stays as it was.
TEST_F(ShardedRenderTest, TheSummaryReplacesNoPictureAndFollowsNoLink)
{
    const QString picture = folder.filePath(QStringLiteral("picture-3.png"));
    QFile before(picture);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    for (const QString &share : {QStringLiteral("1/1"), QStringLiteral("1/7"), QStringLiteral("7/7")}) {
        const e2e::BatchRun run = render(folder.filePath(QStringLiteral("out")),
                                         {QStringLiteral("--shard"), share, QStringLiteral("--summary"), picture});
        EXPECT_EQ(run.status, 2) << share.toStdString();
        EXPECT_EQ(e2e::linesOf(run.error),
                  QStringList{QStringLiteral("kelvane-bitmap: cannot write '%1': it is one of the run's pictures").arg(picture)});
        QFile after(picture);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes) << share.toStdString();
    }
    const QString link = folder.filePath(QStringLiteral("summary.json"));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("elsewhere.json")), link));
    const e2e::BatchRun linked = render(folder.filePath(QStringLiteral("out")), {QStringLiteral("--summary"), link});
    EXPECT_EQ(linked.status, 2);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("elsewhere.json")))) << "written through the link";
}

// The GNU parallel recipe, on this machine's own login (-S 4/:), with the
// list given as NUL-ended names on standard input of each job.
TEST_F(ShardedRenderTest, TheGnuParallelRecipeRuns)
{
    const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
    ASSERT_FALSE(parallel.isEmpty()) << "GNU parallel is not installed (scripts/install-dependencies --test)";
    const QString whole = folder.filePath(QStringLiteral("whole"));
    render(whole, {});
    const QString out = folder.filePath(QStringLiteral("parallel"));
    const e2e::BatchRun run = runBatchProgram(
        parallel,
        {QStringLiteral("--will-cite"), QStringLiteral("-S"), QStringLiteral("4/:"), QStringLiteral("--halt"),
         QStringLiteral("never"), QStringLiteral(KELVANE_BITMAP_EXECUTABLE), QStringLiteral("--angle"),
         QStringLiteral("30"), QStringLiteral("--shard"), QStringLiteral("{}/3"), QStringLiteral("--files-from"),
         listPath, QStringLiteral("--output-dir"), out, QStringLiteral(":::"), QStringLiteral("1"),
         QStringLiteral("2"), QStringLiteral("3")},
        folder.path());
    // Parallel's status is how many jobs failed: those whose shard holds the
    // damaged picture or the second picture of one name, one or two.
    EXPECT_TRUE(run.status == 1 || run.status == 2) << run.status << ": " << run.error.toStdString();
    EXPECT_EQ(filesIn(out), filesIn(whole));
}

} // namespace
