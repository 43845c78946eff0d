#include "ProgressBar.h"

#include "messages/EscapedText.h"
#include "messages/Messages.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace batch {

namespace {

// The least time between two drawings of the bar.
constexpr qint64 RedrawMilliseconds = 100;

// The width of the bar itself, between its brackets.
constexpr int BarWidth = 24;

int terminalWidth(std::FILE *stream)
{
    winsize size = {};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

QString timeText(std::chrono::seconds left)
{
    const auto seconds = left.count();
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString progressLine(int done, int total, std::optional<std::chrono::seconds> left, const QString &current,
                     int width)
{
    const int filled = total > 0 ? int(qint64(BarWidth) * done / total) : BarWidth;
    const QString counts = QStringLiteral("%1/%2").arg(done, QString::number(total).size()).arg(total);
    QString line = QStringLiteral("%1 [%2%3]")
                       .arg(counts, QString(filled, QLatin1Char('#')), QString(BarWidth - filled, QLatin1Char('-')));
    if (left)
        line += QStringLiteral("  %1 left").arg(timeText(*left));
    if (!current.isEmpty()) {
        // A name is shown as the messages show it: control characters
        // escaped, so that it stays on the bar's one line.
        const QString name = messages::withControlsEscaped(current);
        const qsizetype room = width - line.size() - 2;
        if (room >= name.size())
            line += QStringLiteral("  ") + name;
        else if (room > 3)
            line += QStringLiteral("  ...") + name.right(room - 3);
    }
    return line.left(width);
}

ProgressBar::ProgressBar(std::FILE *stream, int total)
    : m_stream(stream), m_drawing(::isatty(::fileno(stream)) == 1), m_total(total)
{
    m_started.start();
}

ProgressBar::~ProgressBar()
{
    finish();
}

void ProgressBar::setCurrent(const QString &picture)
{
    m_current = picture;
}

void ProgressBar::setDone(int done)
{
    m_done = done;
}

void ProgressBar::setExpectedEnd(std::optional<std::chrono::milliseconds> end)
{
    m_expectedEnd = end;
}

std::chrono::milliseconds ProgressBar::elapsed() const
{
    return std::chrono::milliseconds(m_started.elapsed());
}

void ProgressBar::refresh()
{
    // First drawn once there is a picture's name to show, or a moment after
    // the start; then again a few times a second.
    const bool first = !m_lastDrawn.isValid() && !m_current.isEmpty();
    const qint64 since = m_lastDrawn.isValid() ? m_lastDrawn.elapsed() : m_started.elapsed();
    if (m_drawing && (first || since >= RedrawMilliseconds))
        draw();
}

void ProgressBar::printLine(const QString &line)
{
    wipe();
    messages::printLine(m_stream, line);
    if (m_drawing)
        draw();
}

void ProgressBar::finish()
{
    wipe();
    m_drawing = false;
}

void ProgressBar::draw()
{
    // Not told once the expected end has passed: the estimate has run out.
    std::optional<std::chrono::seconds> left;
    if (m_expectedEnd && m_done < m_total && *m_expectedEnd > elapsed())
        left = std::chrono::ceil<std::chrono::seconds>(*m_expectedEnd - elapsed());
    // One column fewer than the terminal has, so that the line never wraps.
    const QString line = progressLine(m_done, m_total, left, m_current, terminalWidth(m_stream) - 1);
    std::fputs(qPrintable(QLatin1Char('\r') + line + QStringLiteral("\x1b[K")), m_stream);
    std::fflush(m_stream);
    m_drawn = true;
    m_lastDrawn.start();
}

void ProgressBar::wipe()
{
    if (!m_drawn)
        return;
    std::fputs("\r\x1b[K", m_stream);
    std::fflush(m_stream);
    m_drawn = false;
}

} // namespace batch
