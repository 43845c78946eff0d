#pragma once

#include <QByteArray>
#include <QIODevice>

namespace pictures {

// A write-only device on an open file descriptor of a regular file,
// buffered, that keeps the errno of the first write that failed, so that
// the message can say what went wrong ("no space left on the device").
// It can seek, as some image writers (TIFF, ICNS) go back to fill in what
// they wrote. Does not own the descriptor.
class DescriptorDevice : public QIODevice
{
public:
    explicit DescriptorDevice(int descriptor);
    ~DescriptorDevice() override;

    // Writes out what is buffered; false when that or an earlier write
    // failed.
    bool flushBuffer();
    // The errno of the first failed write, or 0.
    int writeError() const { return m_error; }

    bool isSequential() const override { return false; }
    bool seek(qint64 position) override;
    qint64 size() const override;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    int m_descriptor;
    int m_error = 0;
    QByteArray m_buffer;
};

} // namespace pictures
