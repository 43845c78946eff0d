#include "BatchProgram.h"

#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <ostream>

namespace {

using e2e::runBatchProgram;

// The batch render's file against the real window after "Ren" at the same
// angle, clicked there (or, for an odd angle, set there).
class BatchRenderTest : public testsupport::MainWindowFixture, public ::testing::WithParamInterface<int>
{
protected:
    QTemporaryDir folder;
};

TEST_P(BatchRenderTest, WritesWhatTheWindowShowsAfterRen)
{
    const int angle = GetParam();
    const QString output = folder.filePath(QStringLiteral("turned.png"));
    const e2e::BatchRun run =
        runBatchProgram({QStringLiteral("--angle"), QString::number(angle), QStringLiteral("--output"), output}, folder.path());
    ASSERT_EQ(run.status, 0) << run.error.toStdString();

    if (angle % 2 == 0)
        clickSequence(std::string(std::size_t(std::abs(angle) / 2), angle < 0 ? 'R' : 'L'));
    else
        window.setAngle(angle);
    clickRen();

    const QImage written(output);
    ASSERT_EQ(written.size(), QSize(173, 173));
    int wrong = 0;
    for (int y = 0; y < 173; ++y)
        for (int x = 0; x < 173; ++x)
            wrong += testsupport::colourAt(written, x, y) != view().pixel(x, y);
    EXPECT_EQ(wrong, 0) << "pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Angles, BatchRenderTest, ::testing::Values(0, 30, -46, 7, 360));

TEST(BatchRenderArgumentsTest, BadArgumentsWriteNothingAndEndWithStatusTwo)
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("out.png"));
    const struct
    {
        const char *name;
        QStringList arguments;
        QString message;
    } table[] = {
        {"AngleNotAWholeNumber", {"--angle", "1.5", "--output", output},
         "kelvane-bitmap: --angle takes a whole number of degrees, not '1.5'\nTry 'kelvane-bitmap --help'."},
        {"AngleNotANumber", {"--angle", "thirty", "--output", output},
         "kelvane-bitmap: --angle takes a whole number of degrees, not 'thirty'\nTry 'kelvane-bitmap --help'."},
        {"OutputInAMissingFolder", {"--angle", "30", "--output", folder.filePath("missing/out.png")},
         QStringLiteral("kelvane-bitmap: cannot write '%1': its folder does not exist")
             .arg(folder.filePath("missing/out.png"))},
        {"OutputIsAFolder", {"--angle", "30", "--output", folder.path()},
         QStringLiteral("kelvane-bitmap: cannot write '%1': it is a folder").arg(folder.path())},
        {"UnknownOption", {"--angel", "30", "--output", output}, "kelvane-bitmap: unknown option '--angel'; did you mean '--angle'?\nTry 'kelvane-bitmap --help'."},
        {"MissingPicture", {"--output", output, folder.filePath("none.png")},
         QStringLiteral("kelvane-bitmap: cannot open picture '%1': no such file").arg(folder.filePath("none.png"))},
    };
    for (const auto &row : table) {
        const e2e::BatchRun run = runBatchProgram(row.arguments, folder.path());
        EXPECT_EQ(run.status, 2) << row.name;
        EXPECT_EQ(QString::fromLocal8Bit(run.error).trimmed(), row.message) << row.name;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList()) << row.name << ": nothing is written";
    }
}

TEST(HelpAndVersionTest, NeedNoDisplay)
{
    QTemporaryDir folder;
    const e2e::BatchRun version = runBatchProgram({QStringLiteral("--version")}, folder.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, QByteArray("kelvane-bitmap " KELVANE_VERSION "\n"));

    for (const QString &asking : {QStringLiteral("--help"), QStringLiteral("--help-all")}) {
        const e2e::BatchRun run = runBatchProgram({asking}, folder.path());
        EXPECT_EQ(run.status, 0) << asking.toStdString();
        const QString help = QString::fromLocal8Bit(run.output);
        EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: kelvane-bitmap [options] [PICTURE...]"))) << help.toStdString();
        EXPECT_TRUE(help.contains(QStringLiteral("--angle <degrees>")));
        EXPECT_TRUE(help.contains(QStringLiteral("--output <file>")));
    }
}

} // namespace
