/*
 * Runs a program to its end without a display, handing it all its input at once and keeping both
 * output streams, with helpers that split such output into lines and draw numbered pictures.
 */
#include "BatchProgram.h"

#include "ProgramEnvironment.h"

#include <QProcess>

namespace e2e {

BatchRun runBatchProgram(const QString &program, const QStringList &arguments, const QString &runtimeFolder,
                         const QByteArray &input)
{
    QProcess process;
    process.setProcessEnvironment(programEnvironment(Display::None, runtimeFolder));
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    // Also false when the program could not start. The second wait lets the killed child go before
    // `process` is destroyed; the caller gets status -1 and no output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

BatchRun runBatchProgram(const QStringList &arguments, const QString &runtimeFolder, const QByteArray &input)
{
    return runBatchProgram(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), arguments, runtimeFolder, input);
}

QStringList linesOf(const QByteArray &text)
{
    return QString::fromLocal8Bit(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QImage testPicture(int seed)
{
    QImage image(17 + 5 * seed, 11 + 3 * seed, QImage::Format_RGB32);
    // The mask wraps each channel: with seed 0, red at x = 7 is 259 & 255 = 3.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + seed * 11) & 255, (y * 53 + seed * 29) & 255, (x * y + seed) & 255));
    return image;
}

} // namespace e2e
