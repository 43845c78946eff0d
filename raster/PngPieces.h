#pragma once

#include "Colour.h"

#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

class QIODevice;

namespace raster {

// Which channels a PNG of a raster holds.
enum class PngChannels {
    // 8-bit RGB: every pixel opaque.
    Rgb,
    // 8-bit RGBA: a pixel word of Transparent (Colour.h) is written as
    // transparent black, every colour opaque.
    RgbaWithTransparent,
};

// How the PNG writer cuts a picture: its rows go in pieces of a fixed
// number of rows, the last one shorter, each filtered ("Sub": each byte less
// the same byte of the pixel to its left) and deflated on its own (level 1,
// run-length matching) into a part of the one zlib stream that ends on a
// byte boundary (a sync flush), or ends the stream. The cut depends on the
// picture's width and channels alone, never on how many threads encode
// it, so that a picture encoded whole and one encoded band by band, on any
// number of threads, give the same bytes.
int pngRowsPerPiece(int width, PngChannels channels);

// One piece, deflated, with the Adler-32 of its filtered bytes, which the
// stream's own is combined from.
struct PngPiece
{
    // Room for the worst case, of which a picture that deflates well touches
    // only a part: left as allocated, the rest never takes memory.
    std::unique_ptr<unsigned char[]> deflated;
    std::size_t room = 0;
    std::size_t deflatedBytes = 0;
    std::uint32_t adler = 0;
    std::size_t filteredBytes = 0;
    bool failed = false;
};

// Filters and deflates pieces, one at a time, keeping its buffers from one
// to the next. One for each thread that encodes.
class PngPieceDeflater
{
public:
    PngPieceDeflater();
    ~PngPieceDeflater();
    PngPieceDeflater(const PngPieceDeflater &) = delete;
    PngPieceDeflater &operator=(const PngPieceDeflater &) = delete;

    // Deflates `rows` rows of `width` pixels, the first at `pixels` and each
    // next one `stride` pixels on, into `piece` (whose room it keeps when
    // large enough); `last` for the piece that ends the picture.
    void deflate(const Colour *pixels, std::ptrdiff_t stride, int width, int rows, PngChannels channels, bool last,
                 PngPiece &piece);

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
};

// Writes a PNG piece by piece to a device: the signature, the header and
// the zlib stream's header first, then each piece in order as an IDAT
// chunk, and at the end the stream's checksum and the closing chunk.
class PngStreamWriter
{
public:
    PngStreamWriter(QIODevice &device, QSize size, PngChannels channels);

    // Each returns false once a write failed.
    bool start();
    bool add(const PngPiece &piece);
    bool finish();

private:
    QIODevice &m_device;
    QSize m_size;
    PngChannels m_channels;
    std::uint32_t m_adler = 1;
    bool m_first = true;
};

} // namespace raster
