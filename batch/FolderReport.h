#pragma once

#include "ProgressBar.h"

#include <QString>
#include <QStringList>

#include <cstddef>

namespace app {

// Hears how each picture of a batch render into a folder fares, by its
// place among the pictures. Called on the main thread.
class FolderReport
{
public:
    virtual ~FolderReport() = default;
    // The picture's render begins.
    virtual void rendering(std::size_t index) = 0;
    // The picture is done with: written when `failure` is empty, otherwise
    // `failure` is the whole line saying why not.
    virtual void finished(std::size_t index, const QString &failure) = 0;
    // Nothing has happened for a while.
    virtual void idle() {}
};

// What the user sees: each failure's line on stderr, a progress bar there
// while it runs when stderr is a terminal, and the summary at the end.
class ConsoleReport : public FolderReport
{
public:
    explicit ConsoleReport(QStringList names);

    void rendering(std::size_t index) override;
    void finished(std::size_t index, const QString &failure) override;
    void idle() override;
    // Wipes the progress bar and prints "N rendered, M failed"; returns the
    // exit status, 0 or 2 when any picture failed. After a stop request that
    // left pictures unbegun, the line adds ", K not begun (stopped)" and the
    // status is 128 and the signal's number, as the shell gives.
    int summarise();

private:
    QStringList m_names;
    ProgressBar m_progress;
    int m_rendered = 0;
    int m_failed = 0;
};

} // namespace app
