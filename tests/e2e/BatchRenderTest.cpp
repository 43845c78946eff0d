#include "ProgramEnvironment.h"

#include "support/ExpectedView.h"
#include "support/Form1Fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <ostream>

namespace {

// The built program, run without a window.
struct ProgramRun
{
    int status;
    QString error;
};

ProgramRun runProgram(const QStringList &arguments, const QTemporaryDir &folder)
{
    QProcess program;
    // No display: the batch render needs none.
    program.setProcessEnvironment(e2e::programEnvironment(e2e::Display::None, folder.path()));
    program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), arguments);
    if (!program.waitForFinished(60000))
        return {-1, QStringLiteral("did not finish")};
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromLocal8Bit(program.readAllStandardError()).trimmed()};
}

// The batch render's file against the real window after "Ren" at the same
// angle, clicked there (or, for an odd angle, set there).
class BatchRenderTest : public testsupport::Form1Fixture, public ::testing::WithParamInterface<int>
{
protected:
    QTemporaryDir folder;
};

TEST_P(BatchRenderTest, WritesWhatTheWindowShowsAfterRen)
{
    const int angle = GetParam();
    const QString output = folder.filePath(QStringLiteral("turned.png"));
    const ProgramRun run = runProgram({QStringLiteral("--angle"), QString::number(angle), QStringLiteral("--output"), output},
                               folder);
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
        const ProgramRun run = runProgram(row.arguments, folder);
        EXPECT_EQ(run.status, 2) << row.name;
        EXPECT_EQ(run.error, row.message) << row.name;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList()) << row.name << ": nothing is written";
    }
}

TEST(HelpAndVersionTest, NeedNoDisplay)
{
    QTemporaryDir folder;
    QProcess program;
    program.setProcessEnvironment(e2e::programEnvironment(e2e::Display::None, folder.path()));
    program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), {QStringLiteral("--version")});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray("kelvane-bitmap " KELVANE_VERSION "\n"));

    for (const QString &asking : {QStringLiteral("--help"), QStringLiteral("--help-all")}) {
        program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), {asking});
        ASSERT_TRUE(program.waitForFinished(20000)) << asking.toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << asking.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << asking.toStdString();
        const QString help = QString::fromLocal8Bit(program.readAllStandardOutput());
        EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: kelvane-bitmap [options] [PICTURE...]"))) << help.toStdString();
        EXPECT_TRUE(help.contains(QStringLiteral("--angle <degrees>")));
        EXPECT_TRUE(help.contains(QStringLiteral("--output <file>")));
    }
}

} // namespace
