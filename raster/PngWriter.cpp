#include "PngWriter.h"

#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace raster {

namespace {

using Bytes = std::vector<unsigned char>;

// Bands shorter than this are not worth a thread of their own.
constexpr int LeastRowsPerBand = 64;

// One band of rows, filtered and deflated into a piece of the stream that
// ends on a byte boundary (a sync flush), or ends the stream if it is the
// last; with the Adler-32 of the band's filtered bytes, which the stream's
// own is combined from.
struct Band
{
    // Room for the worst case, of which a picture that deflates well touches
    // only a part: left as allocated, the rest never takes memory.
    std::unique_ptr<unsigned char[]> deflated;
    std::size_t deflatedBytes = 0;
    uLong adler = 0;
    std::size_t filteredBytes = 0;
    bool failed = false;
};

// A row as PNG's "Sub" filter leaves it: its filter type, then each byte
// less the same byte of the pixel to its left.
void filterRow(const Colour *in, int width, unsigned char *out)
{
    out[0] = 1;
    unsigned char left[3] = {0, 0, 0};
    for (int x = 0; x < width; ++x) {
        const unsigned char pixel[3] = {redOf(in[x]), greenOf(in[x]), blueOf(in[x])};
        for (int c = 0; c < 3; ++c) {
            out[1 + 3 * x + c] = static_cast<unsigned char>(pixel[c] - left[c]);
            left[c] = pixel[c];
        }
    }
}

void deflateBand(const Raster &raster, int top, int bottom, bool last, Band &band)
{
    z_stream stream = {};
    // Raw deflate: the stream's header and checksum are written once, around
    // all the bands.
    if (deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_RLE) != Z_OK) {
        band.failed = true;
        return;
    }
    const std::size_t rowBytes = 1 + std::size_t(raster.width()) * 3;
    Bytes row(rowBytes);
    const std::size_t room = deflateBound(&stream, uLong(rowBytes * std::size_t(bottom - top))) + 64;
    band.deflated = std::make_unique_for_overwrite<unsigned char[]>(room);
    stream.next_out = band.deflated.get();
    stream.avail_out = uInt(room);
    band.adler = adler32(0, nullptr, 0);
    for (int y = top; y < bottom; ++y) {
        filterRow(raster.row(y), raster.width(), row.data());
        band.adler = adler32(band.adler, row.data(), uInt(rowBytes));
        stream.next_in = row.data();
        stream.avail_in = uInt(rowBytes);
        if (deflate(&stream, Z_NO_FLUSH) != Z_OK || stream.avail_in != 0) {
            band.failed = true;
            break;
        }
    }
    const int ending = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    if (ending != (last ? Z_STREAM_END : Z_OK) || stream.avail_out == 0)
        band.failed = true;
    band.deflatedBytes = room - stream.avail_out;
    band.filteredBytes = rowBytes * std::size_t(bottom - top);
    deflateEnd(&stream);
}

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

QString writePng(const Raster &raster, QIODevice &device, int threads)
{
    if (raster.isEmpty())
        return QStringLiteral("the picture is empty");
    const int bandCount = std::clamp(std::min(threads, raster.height() / LeastRowsPerBand), 1, 256);
    std::vector<Band> bands(static_cast<std::size_t>(bandCount));
    const auto bandTop = [&](int band) { return int(std::int64_t(raster.height()) * band / bandCount); };
    {
        std::vector<std::thread> workers;
        for (int band = 1; band < bandCount; ++band)
            workers.emplace_back(deflateBand, std::cref(raster), bandTop(band), bandTop(band + 1), band == bandCount - 1,
                                 std::ref(bands[std::size_t(band)]));
        deflateBand(raster, 0, bandTop(1), bandCount == 1, bands[0]);
        for (std::thread &worker : workers)
            worker.join();
    }
    uLong adler = bands[0].adler;
    for (const Band &band : bands) {
        if (band.failed)
            return QStringLiteral("the picture could not be encoded");
        if (&band != &bands[0])
            adler = adler32_combine(adler, band.adler, z_off_t(band.filteredBytes));
    }

    static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Width, height, 8 bits a channel, RGB, deflate, adaptive filtering, no
    // interlacing.
    std::array<unsigned char, 13> header = {};
    qToBigEndian(quint32(raster.width()), header.data());
    qToBigEndian(quint32(raster.height()), header.data() + 4);
    header[8] = 8;
    header[9] = 2;
    // The zlib header: deflate with a 32 KiB window, fastest; the checksum
    // of everything deflated at the end.
    static constexpr unsigned char StreamHeader[2] = {0x78, 0x01};
    unsigned char streamEnd[4];
    qToBigEndian(quint32(adler), streamEnd);

    bool written = device.write(reinterpret_cast<const char *>(Signature), 8) == 8 &&
                   writeChunk(device, "IHDR", header.data(), header.size()) &&
                   writeChunk(device, "IDAT", StreamHeader, sizeof StreamHeader);
    for (const Band &band : bands)
        written = written && writeChunk(device, "IDAT", band.deflated.get(), band.deflatedBytes);
    written = written && writeChunk(device, "IDAT", streamEnd, sizeof streamEnd) &&
              writeChunk(device, "IEND", nullptr, 0);
    return written ? QString() : QStringLiteral("the file could not be written");
}

} // namespace raster
