#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

namespace hostile {

// Numbers as picture files store them, for the tests that build files byte
// by byte.

inline QByteArray le16(int value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(std::uint16_t(value), bytes.data());
    return bytes;
}

inline QByteArray le32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray be32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace hostile
