#include "FolderReport.h"

#include "StopRequest.h"
#include "messages/Messages.h"

namespace app {

ConsoleReport::ConsoleReport(QStringList names) : m_names(std::move(names)), m_progress(stderr, int(m_names.size()))
{
}

void ConsoleReport::rendering(std::size_t index)
{
    m_progress.setCurrent(m_names[qsizetype(index)]);
    m_progress.refresh();
}

void ConsoleReport::finished(std::size_t index, const QString &failure)
{
    if (failure.isEmpty()) {
        ++m_rendered;
    } else {
        ++m_failed;
        m_progress.printLine(failure);
    }
    m_progress.setCurrent(m_names[qsizetype(index)]);
    m_progress.setDone(m_rendered + m_failed);
    m_progress.refresh();
}

void ConsoleReport::idle()
{
    m_progress.refresh();
}

int ConsoleReport::summarise()
{
    m_progress.finish();
    QString summary = QStringLiteral("%1 rendered, %2 failed").arg(m_rendered).arg(m_failed);
    const qsizetype notBegun = m_names.size() - m_rendered - m_failed;
    if (stopRequest() && notBegun > 0) {
        printLine(stderr, programMessage(summary + QStringLiteral(", %1 not begun (stopped)").arg(notBegun)));
        return 128 + stopRequest();
    }
    printLine(stderr, programMessage(summary));
    return m_failed == 0 ? 0 : 2;
}

} // namespace app
