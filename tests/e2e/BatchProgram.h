#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace e2e {

// One run of a program without a display, as the batch-render tests start
// the built kelvane-bitmap (or a tool that starts it: taskset, sh,
// script).
struct BatchRun
{
    // The exit status, or -1 when it did not end normally within a minute.
    int status = -1;
    QByteArray output;
    QByteArray error;
};

// Runs `program` with `arguments`, `input` on its standard input, in the
// environment of ProgramEnvironment.h with `runtimeFolder`.
BatchRun runBatchProgram(const QString &program, const QStringList &arguments, const QString &runtimeFolder,
                         const QByteArray &input = {});

// The same for the built kelvane-bitmap.
BatchRun runBatchProgram(const QStringList &arguments, const QString &runtimeFolder, const QByteArray &input = {});

// The lines of a program's output, empty ones left out.
QStringList linesOf(const QByteArray &text);

// A small picture of its own for each seed: sizes and pixels differ.
QImage testPicture(int seed);

} // namespace e2e
