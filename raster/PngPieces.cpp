/*
 * Rows of pixels become separately deflated parts of one zlib stream, which are then framed as PNG
 * chunks. Each piece starts from a reset deflate state, so its bytes depend only on its own rows
 * and settings, and pieces can be made in any order by different deflaters. Writing them is
 * strictly ordered: start(), then add() for each piece from the top of the picture down, then
 * finish(). The writer sees only deflated bytes, and joins the pieces' checksums into the one that
 * closes the stream.
 */
#include "PngPieces.h"

#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace raster {

namespace {

// About this many filtered bytes a piece: enough that a piece's start
// costs little, few enough that the pieces a band of threads has in hand
// take little memory.
constexpr std::size_t PieceBytes = std::size_t(1) << 20;

int bytesPerPixel(PngChannels channels)
{
    return channels == PngChannels::Rgb ? 3 : 4;
}

// The extra byte is the filter type that precedes each row: 100 pixels take 301 bytes as RGB and
// 401 as RGBA.
std::size_t rowBytesOf(int width, PngChannels channels)
{
    return 1 + std::size_t(width) * std::size_t(bytesPerPixel(channels));
}

// A row as PNG's "Sub" filter leaves it: its filter type, then each byte
// less the same byte of the pixel to its left.
void filterRow(const Colour *in, int width, PngChannels channels, unsigned char *out)
{
    out[0] = 1;
    if (channels == PngChannels::Rgb) {
        unsigned char left[3] = {0, 0, 0};
        for (int x = 0; x < width; ++x) {
            const unsigned char pixel[3] = {redOf(in[x]), greenOf(in[x]), blueOf(in[x])};
            for (int c = 0; c < 3; ++c) {
                // Differences wrap modulo 256, as the filter requires: reds of 10, 250, 5 are
                // stored as 10, 240, 11, and a reader adding them up modulo 256 gets the originals
                // back.
                out[1 + 3 * x + c] = static_cast<unsigned char>(pixel[c] - left[c]);
                left[c] = pixel[c];
            }
        }
        return;
    }
    unsigned char left[4] = {0, 0, 0, 0};
    for (int x = 0; x < width; ++x) {
        const bool transparent = in[x] == Transparent;
        // The marker word's own colour bits must not reach the file, so black stands in before the
        // channels are read.
        const Colour colour = transparent ? Black : in[x];
        const unsigned char pixel[4] = {redOf(colour), greenOf(colour), blueOf(colour),
                                        static_cast<unsigned char>(transparent ? 0 : 255)};
        for (int c = 0; c < 4; ++c) {
            out[1 + 4 * x + c] = static_cast<unsigned char>(pixel[c] - left[c]);
            left[c] = pixel[c];
        }
    }
}

// The length counts the data alone, while the checksum covers type and data. `type` is a
// four-letter literal whose terminator is not written. A short write counts as failure and stops
// the rest of the chunk.
bool writeChunk(QIODevice &device, const char (&type)[5], const unsigned char *data, std::size_t size)
{
    unsigned char length[4];
    qToBigEndian(quint32(size), length);
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(type), 4);
    // Not for an empty chunk: given no bytes, crc32_z starts afresh.
    if (size > 0)
        crc = crc32_z(crc, data, size);
    unsigned char check[4];
    qToBigEndian(quint32(crc), check);
    return device.write(reinterpret_cast<const char *>(length), 4) == 4 && device.write(type, 4) == 4 &&
           (size == 0 || device.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size)) &&
           device.write(reinterpret_cast<const char *>(check), 4) == 4;
}

} // namespace

// At 1000 pixels an RGB row is 3001 bytes, so 1048576 / 3001 gives 349 rows. A row longer than a
// whole piece still gives 1, never 0.
int pngRowsPerPiece(int width, PngChannels channels)
{
    return int(std::max<std::size_t>(1, PieceBytes / rowBytesOf(std::max(width, 1), channels)));
}

struct PngPieceDeflater::Stream
{
    z_stream stream = {};
    // Set only when zlib's initialisation succeeded; without it deflate() fails each piece and the
    // destructor leaves the stream alone.
    bool ready = false;
    std::vector<unsigned char> row;
};

PngPieceDeflater::PngPieceDeflater()
    : m_stream(std::make_unique<Stream>())
{
    // Raw deflate: the stream's header and checksum are written once, around
    // all the pieces.
    m_stream->ready = deflateInit2(&m_stream->stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_RLE) == Z_OK;
}

PngPieceDeflater::~PngPieceDeflater()
{
    if (m_stream->ready)
        deflateEnd(&m_stream->stream);
}

void PngPieceDeflater::deflate(const Colour *pixels, std::ptrdiff_t stride, int width, int rows, PngChannels channels,
                               bool last, PngPiece &piece)
{
    piece.failed = false;
    piece.deflatedBytes = 0;
    z_stream &stream = m_stream->stream;
    // The reset forgets the previous piece's window, so no match can reach back into rows that
    // another deflater may have handled.
    if (!m_stream->ready || deflateReset(&stream) != Z_OK) {
        piece.failed = true;
        return;
    }
    const std::size_t rowBytes = rowBytesOf(width, channels);
    m_stream->row.resize(rowBytes);
    unsigned char *row = m_stream->row.data();
    // The bound is for a stream that is simply finished; the spare bytes leave room for a sync
    // flush's marker and keep avail_out above zero at the end.
    const std::size_t room = deflateBound(&stream, uLong(rowBytes * std::size_t(rows))) + 64;
    if (piece.room < room) {
        piece.deflated = std::make_unique_for_overwrite<unsigned char[]>(room);
        piece.room = room;
    }
    stream.next_out = piece.deflated.get();
    stream.avail_out = uInt(piece.room);
    uLong adler = adler32(0, nullptr, 0);
    for (int y = 0; y < rows; ++y) {
        filterRow(pixels + y * stride, width, channels, row);
        adler = adler32(adler, row, uInt(rowBytes));
        stream.next_in = row;
        stream.avail_in = uInt(rowBytes);
        // The whole row must be consumed here, because the next pass overwrites the same row
        // buffer.
        if (::deflate(&stream, Z_NO_FLUSH) != Z_OK || stream.avail_in != 0) {
            piece.failed = true;
            return;
        }
    }
    // A sync flush leaves the deflate stream open on a byte boundary, so the next piece can follow
    // directly; only the last piece may carry the final-block mark.
    const int ending = ::deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    // A full output buffer may mean the flush was cut short, so it counts as failure even when
    // zlib reports success.
    if (ending != (last ? Z_STREAM_END : Z_OK) || stream.avail_out == 0)
        piece.failed = true;
    piece.deflatedBytes = piece.room - stream.avail_out;
    piece.adler = std::uint32_t(adler);
    piece.filteredBytes = rowBytes * std::size_t(rows);
}

PngStreamWriter::PngStreamWriter(QIODevice &device, QSize size, PngChannels channels)
    : m_device(device)
    , m_size(size)
    , m_channels(channels)
{
}

bool PngStreamWriter::start()
{
    static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Width, height, 8 bits a channel, RGB or RGBA, deflate, adaptive
    // filtering, no interlacing.
    std::array<unsigned char, 13> header = {};
    qToBigEndian(quint32(m_size.width()), header.data());
    qToBigEndian(quint32(m_size.height()), header.data() + 4);
    header[8] = 8;
    header[9] = m_channels == PngChannels::Rgb ? 2 : 6;
    // The zlib header: deflate with a 32 KiB window, fastest.
    static constexpr unsigned char StreamHeader[2] = {0x78, 0x01};
    // Readers join the contents of consecutive IDAT chunks, so the two header bytes can stand in a
    // chunk of their own.
    return m_device.write(reinterpret_cast<const char *>(Signature), 8) == 8 &&
           writeChunk(m_device, "IHDR", header.data(), header.size()) &&
           writeChunk(m_device, "IDAT", StreamHeader, sizeof StreamHeader);
}

bool PngStreamWriter::add(const PngPiece &piece)
{
    // Combining depends on order and on the length of the piece being appended, hence
    // filteredBytes, not deflatedBytes.
    m_adler = m_first ? piece.adler : std::uint32_t(adler32_combine(m_adler, piece.adler, z_off_t(piece.filteredBytes)));
    m_first = false;
    return writeChunk(m_device, "IDAT", piece.deflated.get(), piece.deflatedBytes);
}

bool PngStreamWriter::finish()
{
    // The checksum of everything deflated ends the zlib stream.
    unsigned char streamEnd[4];
    qToBigEndian(quint32(m_adler), streamEnd);
    return writeChunk(m_device, "IDAT", streamEnd, sizeof streamEnd) && writeChunk(m_device, "IEND", nullptr, 0);
}

} // namespace raster
