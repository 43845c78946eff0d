#include "GifPixels.h"

#include <array>
#include <cstdint>

namespace formats {

namespace {

constexpr int LargestCodeWidth = 12;
constexpr int TableSize = 1 << LargestCodeWidth;

// Reads LZW codes packed least significant bit first across GIF data
// sub-blocks, from the first sub-block's length byte on.
class CodeReader
{
public:
    CodeReader(const FileBytes &gif, qsizetype at) : m_gif(gif), m_at(at) {}

    // The next code of `width` bits, or -1 where the sub-blocks end (their
    // empty block, or the file's end: see fileEnded()).
    int next(int width)
    {
        while (m_count < width) {
            if (!m_gif.has(m_at, 1)) {
                m_fileEnded = true;
                return -1;
            }
            if (m_left == 0) {
                m_left = m_gif.u8(m_at++);
                if (m_left == 0)
                    return -1;
                continue;
            }
            m_bits |= std::uint32_t(m_gif.u8(m_at++)) << m_count;
            m_count += 8;
            --m_left;
        }
        const int code = int(m_bits & ((1u << width) - 1));
        m_bits >>= width;
        m_count -= width;
        return code;
    }
    bool fileEnded() const { return m_fileEnded; }

private:
    const FileBytes &m_gif;
    qsizetype m_at;
    int m_left = 0;
    std::uint32_t m_bits = 0;
    int m_count = 0;
    bool m_fileEnded = false;
};

} // namespace

bool gifPixelsMissing(const FileBytes &gif, qsizetype at, long long pixels)
{
    if (!gif.has(at, 1))
        return false;
    const int minimumWidth = gif.u8(at);
    if (minimumWidth < 1 || minimumWidth >= LargestCodeWidth)
        return pixels > 0;
    const int clear = 1 << minimumWidth;
    const int end = clear + 1;
    // The number of pixels each code of the table stands for; literals
    // stand for one.
    std::array<std::uint16_t, TableSize> lengths{};
    const auto lengthOf = [&](int code) { return code < clear ? 1 : int(lengths[code]); };
    int next = end + 1;
    int width = minimumWidth + 1;
    int previous = -1;
    long long yielded = 0;
    CodeReader codes(gif, at + 1);
    while (yielded < pixels) {
        const int code = codes.next(width);
        if (code < 0)
            return !codes.fileEnded();
        if (code == clear) {
            next = end + 1;
            width = minimumWidth + 1;
            previous = -1;
            continue;
        }
        if (code == end)
            return true;
        int length = 0;
        if (code < clear || (code > end && code < next))
            length = lengthOf(code);
        else if (code == next && previous >= 0)
            length = lengthOf(previous) + 1;
        else
            return true; // a code the table does not hold: the pixels stop here
        if (previous >= 0 && next < TableSize) {
            lengths[next] = std::uint16_t(lengthOf(previous) + 1);
            ++next;
            if (next == 1 << width && width < LargestCodeWidth)
                ++width;
        }
        yielded += length;
        previous = code;
    }
    return false;
}

} // namespace formats
