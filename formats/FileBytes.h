#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace formats {

// Reads little- and big-endian words of a file's bytes, reporting a read
// past its end instead of making one.
class FileBytes
{
public:
    explicit FileBytes(const QByteArray &bytes) : m_bytes(bytes) {}

    bool has(qsizetype at, qsizetype count) const { return at >= 0 && count >= 0 && at <= m_bytes.size() - count; }
    // Bytes past the end read as zero; callers check has() first.
    std::uint8_t u8(qsizetype at) const { return at >= 0 && at < m_bytes.size() ? std::uint8_t(m_bytes[at]) : 0; }
    std::uint16_t le16(qsizetype at) const { return std::uint16_t(u8(at) | u8(at + 1) << 8); }
    std::uint32_t le32(qsizetype at) const { return std::uint32_t(le16(at)) | std::uint32_t(le16(at + 2)) << 16; }
    std::uint32_t be32(qsizetype at) const
    {
        return std::uint32_t(u8(at)) << 24 | std::uint32_t(u8(at + 1)) << 16 | std::uint32_t(u8(at + 2)) << 8 | u8(at + 3);
    }
    qsizetype size() const { return m_bytes.size(); }
    bool startsWith(qsizetype at, QByteArrayView prefix) const
    {
        return has(at, prefix.size()) && view(at, prefix.size()) == prefix;
    }
    // Where `byte` next occurs from `at` on, or -1.
    qsizetype indexOf(char byte, qsizetype at) const { return m_bytes.indexOf(byte, at); }
    // `count` bytes from `at`; callers check has() first.
    QByteArrayView view(qsizetype at, qsizetype count) const { return QByteArrayView(m_bytes).sliced(at, count); }

private:
    const QByteArray &m_bytes;
};

} // namespace formats
