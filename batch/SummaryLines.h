#pragma once

#include <QString>

#include <cstdint>

namespace batch {

// The summary of a batch render into a folder (--summary FILE), one JSON
// line for each picture as it is done with, and one of the totals at the
// end, each line written out at once so that a script can follow it:
//   {"input":"photos/cat.jpg","output":"out/cat.png","status":"written","reason":"","ms":120}
//   {"total":3,"written":2,"failed":1,"skipped":0}
// Writes to a descriptor it does not own.
class SummaryLines
{
public:
    enum class Status { Written, Failed, Skipped };

    explicit SummaryLines(int descriptor) : m_descriptor(descriptor) {}

    // `reason` is empty unless the picture failed; `milliseconds` is how
    // long its render and writing took, 0 for one that never began
    // rendering.
    void picture(const QString &input, const QString &output, Status status, const QString &reason,
                 std::int64_t milliseconds);
    void totals(std::int64_t total, std::int64_t written, std::int64_t failed, std::int64_t skipped);

    // Whether every line so far was written whole; if not, the errno of the
    // write that failed.
    bool ok() const { return m_ok; }
    int error() const { return m_error; }

private:
    void writeLine(const QByteArray &line);

    int m_descriptor;
    bool m_ok = true;
    int m_error = 0;
};

} // namespace batch
