#pragma once

#include <QByteArray>
#include <QIODevice>

namespace formats {

// A read-only device on the bytes of a file held in memory that, read from
// the start onwards, gives the memory of what lies well behind its place
// back to the system (madvise MADV_DONTNEED: those pages then read as
// zeros), so that a decoder reading a file once holds little more of it
// than it is reading. A seek back into what was given back fails, so that
// no reader ever sees the zeros. For bytes that nothing reads afterwards:
// the decoder process's own copy of its input, owned by nobody else.
class ReadOnceDevice : public QIODevice
{
public:
    // The first `keptFromStart` bytes are never given back.
    explicit ReadOnceDevice(const QByteArray &bytes, qint64 keptFromStart = 0);

    bool seek(qint64 position) override;
    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char *data, qint64 most) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    void giveBackBefore(qint64 position);

    QByteArray m_bytes;
    qint64 m_next = 0;
    // The bytes from m_keptFromStart up to m_givenBack are given back.
    qint64 m_keptFromStart;
    qint64 m_givenBack;
};

} // namespace formats
