/*
 * Turns the events of a run into progress and failure lines on stderr, optional summary entries
 * and the exit status. Events name a picture by its index, which selects its place in several
 * lists of equal length, and may come in any order. Failure lines are held until they can be
 * printed in the order the pictures were named. Nothing here locks, so the calls must not overlap,
 * and summarise() comes last.
 */
#include "FolderReport.h"

#include "StopRequest.h"
#include "messages/Messages.h"
#include "pictures/PathNames.h"

namespace batch {

namespace {

QStringList namesOf(const std::vector<std::filesystem::path> &pictures)
{
    QStringList names;
    for (const std::filesystem::path &picture : pictures)
        names << pictures::pictureName(picture);
    return names;
}

// Each picture file's size in bytes; 0 where it cannot be told.
std::vector<long long> sizesOf(const std::vector<std::filesystem::path> &pictures)
{
    std::vector<long long> sizes;
    for (const std::filesystem::path &picture : pictures) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(picture, error);
        sizes.push_back(error ? 0 : static_cast<long long>(size));
    }
    return sizes;
}

} // namespace

ConsoleReport::ConsoleReport(const std::vector<std::filesystem::path> &pictures, QStringList outputs,
                             SummaryLines *summary)
    : m_names(namesOf(pictures)), m_outputs(std::move(outputs)), m_summary(summary), m_began(pictures.size()),
      m_progress(stderr, int(pictures.size())), m_estimate(sizesOf(pictures)), m_done(pictures.size(), false),
      m_lines(qsizetype(pictures.size()))
{
    // A shorter list is filled up with empty paths, so that every picture's index is valid in it.
    m_outputs.resize(m_names.size());
}

void ConsoleReport::rendering(std::size_t index)
{
    // In a run within this process the picture is already decoded here, so the time reported
    // leaves decoding out.
    m_began[index] = std::chrono::steady_clock::now();
    m_estimate.begun(index, m_progress.elapsed());
    m_progress.setCurrent(m_names[qsizetype(index)]);
    m_progress.refresh();
}

void ConsoleReport::finished(std::size_t index, const QString &failure)
{
    if (failure.isEmpty())
        ++m_rendered;
    else
        ++m_failed;
    m_done[index] = true;
    m_lines[qsizetype(index)] = failure;
    if (m_summary) {
        // A picture refused by its name or that failed to decode never reached rendering(), so it
        // has no start and counts as 0 ms.
        const auto began = m_began[index];
        const std::int64_t milliseconds =
            began ? std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - *began)
                        .count()
                  : 0;
        m_summary->picture(m_names[qsizetype(index)], m_outputs[qsizetype(index)],
                           failure.isEmpty() ? SummaryLines::Status::Written : SummaryLines::Status::Failed, failure,
                           milliseconds);
    }
    // Needs m_done and the line set above. If picture 2 fails while 0 and 1 are still under way,
    // its line waits until both are done.
    printHeldLines(Waiting::ForEarlierPictures);
    m_estimate.finished(index, m_progress.elapsed());
    m_progress.setExpectedEnd(m_estimate.expectedEnd());
    m_progress.setCurrent(m_names[qsizetype(index)]);
    m_progress.setDone(m_rendered + m_failed);
    m_progress.refresh();
}

void ConsoleReport::printHeldLines(Waiting waiting)
{
    // m_nextLine only moves forward, so no line is printed twice; a picture that succeeded has an
    // empty line and is passed over.
    for (; m_nextLine < m_done.size() && (m_done[m_nextLine] || waiting == Waiting::ForNothing); ++m_nextLine)
        if (const QString &line = m_lines[qsizetype(m_nextLine)]; !line.isEmpty())
            m_progress.printLine(line);
}

void ConsoleReport::idle()
{
    m_progress.refresh();
}

int ConsoleReport::summarise()
{
    // After a stop, the lines of pictures after one never begun.
    printHeldLines(Waiting::ForNothing);
    m_progress.finish();
    if (m_summary) {
        for (std::size_t index = 0; index < m_done.size(); ++index)
            if (!m_done[index])
                m_summary->picture(m_names[qsizetype(index)], m_outputs[qsizetype(index)],
                                   SummaryLines::Status::Skipped, {}, 0);
        m_summary->totals(m_names.size(), m_rendered, m_failed, m_names.size() - m_rendered - m_failed);
    }
    QString summary = QStringLiteral("%1 rendered, %2 failed").arg(m_rendered).arg(m_failed);
    // Pictures that finished() was not called for, those dropped after decoding because of a stop
    // included: of 10, 6 rendered and 1 failed leave 3.
    const qsizetype notBegun = m_names.size() - m_rendered - m_failed;
    // A run a signal reached says so and ends with the signal's status, as
    // the shell gives it, also when it had begun every picture.
    if (stopRequest()) {
        if (notBegun > 0)
            summary += QStringLiteral(", %1 not begun").arg(notBegun);
        messages::printLine(stderr, messages::programMessage(summary + QStringLiteral(" (stopped)")));
        // The signal's number is added, so SIGINT (2) gives 130, whether or not pictures failed.
        return 128 + stopRequest();
    }
    messages::printLine(stderr, messages::programMessage(summary));
    return m_failed == 0 ? 0 : 2;
}

} // namespace batch
