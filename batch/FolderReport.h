#pragma once

#include "ProgressBar.h"
#include "SummaryLines.h"
#include "TimeEstimate.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace batch {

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

// What the user sees: each failure's line on stderr, in the order the
// pictures were given (a line waits for the pictures before its own to be
// done with; the bar does not), a progress bar there while it runs when
// stderr is a terminal, with the time left told from the pictures' sizes,
// and the summary at the end. With `summary`, each picture's fate goes
// there too, as it is done with, under its output's name in `outputs`.
class ConsoleReport : public FolderReport
{
public:
    explicit ConsoleReport(const std::vector<std::filesystem::path> &pictures, QStringList outputs = {},
                           SummaryLines *summary = nullptr);

    void rendering(std::size_t index) override;
    void finished(std::size_t index, const QString &failure) override;
    void idle() override;
    // Wipes the progress bar and prints "N rendered, M failed"; returns the
    // exit status, 0 or 2 when any picture failed. After a stop request the
    // line adds " (stopped)", after ", K not begun" when it left pictures
    // unbegun, and the status is 128 and the signal's number, as the shell
    // gives.
    int summarise();

private:
    enum class Waiting { ForEarlierPictures, ForNothing };
    // Prints the lines held back, in the pictures' order: those that wait
    // for no picture before them any more, or all.
    void printHeldLines(Waiting waiting);

    QStringList m_names;
    QStringList m_outputs;
    SummaryLines *m_summary;
    // When each picture's render began, if it did.
    std::vector<std::optional<std::chrono::steady_clock::time_point>> m_began;
    ProgressBar m_progress;
    TimeEstimate m_estimate;
    // For each picture: whether it is done with, and its line if it failed.
    std::vector<bool> m_done;
    QStringList m_lines;
    // The first picture whose line has not been printed.
    std::size_t m_nextLine = 0;
    int m_rendered = 0;
    int m_failed = 0;
};

} // namespace batch
