#pragma once

#include <QElapsedTimer>
#include <QString>

#include <chrono>
#include <cstdio>
#include <optional>

namespace batch {

// The progress bar's one line, at most `width` characters: pictures done of
// the total, a bar, the time left (once it can be told) and the current
// picture's name, shortened from the left to fit:
//   " 12/50 [#######-----------------]  0:07 left  photos/cat.jpg"
QString progressLine(int done, int total, std::optional<std::chrono::seconds> left, const QString &current,
                     int width);

// A progress bar on a terminal: one line, drawn again in place (carriage
// return, no new line) as the work goes on, and wiped when it ends. When the
// stream is not a terminal it draws nothing, and lines printed through it
// just go to the stream.
class ProgressBar
{
public:
    ProgressBar(std::FILE *stream, int total);
    ~ProgressBar();
    ProgressBar(const ProgressBar &) = delete;
    ProgressBar &operator=(const ProgressBar &) = delete;

    void setCurrent(const QString &picture);
    void setDone(int done);
    // When the run is expected to end, as time since the bar was made
    // (TimeEstimate.h); none while it cannot be told. The time left is
    // counted down from it.
    void setExpectedEnd(std::optional<std::chrono::milliseconds> end);
    // The time since the bar was made.
    std::chrono::milliseconds elapsed() const;
    // Draws the line again if it has changed or the time left needs
    // telling afresh, at most a few times a second.
    void refresh();
    // Prints `line` on the stream, above the bar.
    void printLine(const QString &line);
    // Wipes the bar; nothing more is drawn.
    void finish();

private:
    void draw();
    void wipe();

    std::FILE *m_stream;
    bool m_drawing = false;
    bool m_drawn = false;
    int m_total;
    int m_done = 0;
    QString m_current;
    std::optional<std::chrono::milliseconds> m_expectedEnd;
    QElapsedTimer m_started;
    QElapsedTimer m_lastDrawn;
};

} // namespace batch
