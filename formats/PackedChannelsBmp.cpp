/*
 * Turns each stored pixel into a composited colour through four Channel objects, one for each
 * mask. A Channel works out its shift and bit count once and, for masks of up to 16 bits, a table
 * of results, so that the pixel loop only has to mask, shift and look up. The loop fills the
 * raster from the top row down, whichever way the file stores its rows.
 */
#include "PackedChannelsBmp.h"

#include "raster/ImageConversion.h"

#include <QtEndian>

#include <bit>
#include <vector>

namespace formats {

namespace {

// One channel's mask, and its values widened to 8 bits.
class Channel
{
public:
    // A zero mask gets shift 0, as countr_zero() would return 32 and a 32-bit value must not be
    // shifted that far. Its table holds one entry, 0.
    explicit Channel(std::uint32_t mask)
        : m_mask(mask), m_shift(mask == 0 ? 0 : std::countr_zero(mask)), m_bits(std::popcount(mask))
    {
        if (m_bits <= TabledBits) {
            m_widened.resize(std::size_t(1) << m_bits);
            for (std::size_t value = 0; value < m_widened.size(); ++value)
                m_widened[value] = widened(value);
        }
    }

    bool present() const { return m_bits > 0; }

    std::uint8_t of(std::uint32_t pixel) const
    {
        const std::uint32_t value = (pixel & m_mask) >> m_shift;
        return m_bits <= TabledBits ? m_widened[value] : widened(value);
    }

private:
    // Up to this many bits, a table of every value.
    static constexpr int TabledBits = 16;

    // v·255/(2ⁿ − 1), rounded; never halfway, 2ⁿ − 1 being odd.
    std::uint8_t widened(std::uint64_t value) const
    {
        if (m_bits == 0)
            return 0;
        const std::uint64_t largest = (std::uint64_t(1) << m_bits) - 1;
        // Adding half the divisor rounds to the nearest: for 5 bits, 16 gives (8160 + 31) / 62 =
        // 132. A 32-bit mask needs the 64-bit arithmetic, as its products overflow 32 bits.
        return std::uint8_t((value * 255 * 2 + largest) / (2 * largest));
    }

    std::uint32_t m_mask;
    int m_shift;
    int m_bits;
    std::vector<std::uint8_t> m_widened;
};

} // namespace

raster::Raster decodePackedChannelsBmp(const QByteArray &bytes, const BmpLayout &layout, raster::Colour background)
{
    const Channel red(layout.masks[0]);
    const Channel green(layout.masks[1]);
    const Channel blue(layout.masks[2]);
    const Channel alpha(layout.masks[3]);
    const int width = int(layout.width);
    const int height = int(layout.height);
    const int bytesPerPixel = layout.bitsPerPixel / 8;
    raster::Raster raster(width, height);
    for (int y = 0; y < height; ++y) {
        // Rows stored bottom up are read from the end: with a height of 4, row 0 comes from stored
        // row 3.
        const int stored = layout.topDown ? y : height - 1 - y;
        const auto *in = reinterpret_cast<const uchar *>(bytes.constData()) + layout.pixelsAt +
                         qsizetype(stored) * layout.rowBytes();
        raster::Colour *out = raster.row(y);
        for (int x = 0; x < width; ++x, in += bytesPerPixel) {
            const std::uint32_t pixel = bytesPerPixel == 2 ? qFromLittleEndian<std::uint16_t>(in)
                                                           : qFromLittleEndian<std::uint32_t>(in);
            const int opacity = alpha.present() ? alpha.of(pixel) : 255;
            out[x] = raster::over(qRgba(red.of(pixel), green.of(pixel), blue.of(pixel), opacity), background);
        }
    }
    return raster;
}

} // namespace formats
