/*
 * Builds PNG files in memory with libpng and decodes PNGs with it to 16-bit RGBA. When writing,
 * each sample is computed from its position, packed into rows and given to libpng, whose output
 * reaches a byte array through a callback; reading pulls bytes through the opposite callback,
 * which keeps a cursor. libpng reports an error by jumping back to the setjmp point of the running
 * function, which frees the structs and returns an empty result. A separate helper splices a chunk
 * into finished PNG bytes by walking from chunk to chunk.
 */
#include "LibpngFiles.h"

#include <png.h>
#include <zlib.h>

#include <QtEndian>

#include <csetjmp>
#include <cstring>

namespace testpictures {

namespace {

// A value from 0 to `largest` for channel `channel` of pixel (x, y), well
// spread, reaching both ends.
unsigned valueAt(int x, int y, int channel, unsigned largest)
{
    // The zero test comes first and wins where both match. In row 0 of channel 0, x = 0 gives 0
    // and x = 1 gives `largest`.
    if ((x + channel) % 7 == 0)
        return 0;
    if ((x + y + channel) % 7 == 1)
        return largest;
    // The multiplication is unsigned, so it wraps at 32 bits by definition instead of overflowing.
    const std::uint32_t mixed = std::uint32_t(x * 7919 + y * 104729 + channel * 15485863) * 2654435761u;
    return (mixed >> 8) % (largest + 1);
}

// libpng hands over its output in pieces, so each call appends. The io pointer is the byte array
// given to png_set_write_fn.
void writeToArray(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

// The cursor behind the read callback. It only points at the bytes, so they have to outlive the
// decoding.
struct Reading
{
    const QByteArray *bytes;
    qsizetype at;
};

void readFromArray(png_structp png, png_bytep data, png_size_t length)
{
    auto *reading = static_cast<Reading *>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp in referenceDecode, so the copy below runs
    // only when enough bytes are left.
    if (reading->at + qsizetype(length) > reading->bytes->size())
        png_error(png, "read past the end");
    std::memcpy(data, reading->bytes->constData() + reading->at, length);
    reading->at += qsizetype(length);
}

int channelsOf(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    // Grey and palette pixels have a single sample, which for a palette is the entry's index.
    default:
        return 1;
    }
}

// Packs `values` (one per sample) at `bitDepth` bits, as PNG rows hold them.
std::vector<png_byte> packed(const std::vector<unsigned> &values, int bitDepth)
{
    std::vector<png_byte> row;
    // PNG stores 16-bit samples high byte first: 0x1234 becomes 0x12, 0x34.
    if (bitDepth == 16) {
        for (const unsigned value : values) {
            row.push_back(png_byte(value >> 8));
            row.push_back(png_byte(value));
        }
        return row;
    }
    // Rounds up to whole bytes: 23 samples of 4 bits are 92 bits and take 12 bytes. The zero fill
    // matters because samples are or-ed in.
    row.assign((values.size() * std::size_t(bitDepth) + 7) / 8, 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t bit = i * std::size_t(bitDepth);
        // The first sample takes the highest bits. At 2 bits, sample 1 starts at bit 2 and is
        // shifted left by 8 - 2 - 2 = 4. Values must fit in `bitDepth` bits, or they would spill
        // into their neighbours.
        row[bit / 8] |= png_byte(values[i] << (8 - bitDepth - int(bit % 8)));
    }
    return row;
}

} // namespace

QByteArray pngOf(const PngKind &kind)
{
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, writeToArray, nullptr);
    png_set_IHDR(png, info, png_uint_32(kind.width), png_uint_32(kind.height), kind.bitDepth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // 15 at 4 bits, 65535 at 16. For a palette it is also the last index, so every sample has an
    // entry.
    const unsigned largest = (1u << kind.bitDepth) - 1;
    const int channels = channelsOf(kind.colourType);
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    // The transparent colour: the pixels where x % 5 == 2 take it.
    const unsigned transparent[3] = {largest / 3, largest, largest / 5};
    png_color_16 transparentColour = {};
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        for (unsigned entry = 0; entry <= largest; ++entry) {
            // Palette components are 8 bits wide at any index depth, hence 255 and not `largest`.
            palette.push_back({png_byte(valueAt(int(entry), 1, 0, 255)), png_byte(valueAt(int(entry), 2, 1, 255)),
                               png_byte(valueAt(int(entry), 3, 2, 255))});
            // Entries 0, 1 and 2 get alphas 0, 255 and 74, and the pattern of clear, opaque and
            // varying goes on by threes.
            paletteAlpha.push_back(png_byte(entry % 3 == 0 ? 0 : entry % 3 == 1 ? 255 : entry * 37 % 256));
        }
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
        if (kind.transparency)
            png_set_tRNS(png, info, paletteAlpha.data(), int(paletteAlpha.size()), nullptr);
    } else if (kind.transparency) {
        // The colour is given at the image's own depth, so it equals the samples written below: at
        // 8 bits 85, 255, 51. Grey uses just the first.
        transparentColour.gray = png_uint_16(transparent[0]);
        transparentColour.red = png_uint_16(transparent[0]);
        transparentColour.green = png_uint_16(transparent[1]);
        transparentColour.blue = png_uint_16(transparent[2]);
        png_set_tRNS(png, info, nullptr, 0, &transparentColour);
    }
    png_write_info(png, info);

    std::vector<std::vector<png_byte>> rows;
    for (int y = 0; y < kind.height; ++y) {
        // Samples lie pixel by pixel, channels side by side. `transparent` has three entries, so
        // `transparency` goes with grey, RGB or palette kinds; PNG allows no tRNS chunk beside an
        // alpha channel.
        std::vector<unsigned> values;
        for (int x = 0; x < kind.width; ++x)
            for (int channel = 0; channel < channels; ++channel)
                values.push_back(kind.transparency && x % 5 == 2 ? transparent[channel] : valueAt(x, y, channel, largest));
        rows.push_back(packed(values, kind.bitDepth));
    }
    std::vector<png_bytep> rowPointers;
    for (auto &row : rows)
        rowPointers.push_back(row.data());
    // libpng makes the Adam7 passes itself from whole rows, so interlaced kinds need no other row
    // layout.
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

QByteArray withChunkBeforePixels(const QByteArray &png, const QByteArray &type, const QByteArray &data)
{
    // The signature takes 8 bytes. A chunk is a 4-byte length, a 4-byte type, the data and a
    // 4-byte CRC, so the next one starts 12 plus the length further on: IHDR, with 13 data bytes,
    // moves `at` from 8 to 33.
    qsizetype at = 8;
    while (at + 8 <= png.size() && png.mid(at + 4, 4) != "IDAT")
        at += 12 + qFromBigEndian<std::uint32_t>(png.constData() + at);
    QByteArray chunk(4, '\0');
    qToBigEndian(std::uint32_t(data.size()), chunk.data());
    chunk += type + data;
    // The CRC covers the type and the data but not the length.
    const QByteArray checked = type + data;
    QByteArray crc(4, '\0');
    qToBigEndian(std::uint32_t(crc32(0, reinterpret_cast<const png_byte *>(checked.constData()), uInt(checked.size()))),
                 crc.data());
    return png.left(at) + chunk + crc + png.mid(at);
}

std::optional<ReferencePicture> referenceDecode(const QByteArray &bytes)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    ReferencePicture picture;
    std::vector<std::vector<png_byte>> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    Reading reading{&bytes, 0};
    png_set_read_fn(png, &reading, readFromArray);
    png_read_info(png, info);
    // These conversions bring each input to four 16-bit channels. Palettes, low depths and tRNS
    // are expanded first; the opaque filler is added only where no alpha exists by then.
    png_set_expand(png);
    png_set_expand_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Has to follow the conversions and precede the allocation: from here on png_get_rowbytes
    // gives the converted size, 184 bytes for a width of 23.
    png_read_update_info(png, info);
    picture.width = int(png_get_image_width(png, info));
    picture.height = int(png_get_image_height(png, info));
    rows.assign(std::size_t(picture.height), std::vector<png_byte>(png_get_rowbytes(png, info)));
    std::vector<png_bytep> rowPointers;
    for (auto &row : rows)
        rowPointers.push_back(row.data());
    png_read_image(png, rowPointers.data());
    // Reads on to the end of the file, so an error after the pixels also leads to an empty result.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    for (const auto &row : rows)
        for (int x = 0; x < picture.width; ++x) {
            Rgba16 pixel;
            // A pixel takes 8 bytes, each channel two with the high one first: channel 1 of pixel
            // 2 is at bytes 18 and 19.
            for (int channel = 0; channel < 4; ++channel)
                pixel[std::size_t(channel)] = qFromBigEndian<std::uint16_t>(row.data() + 8 * x + 2 * channel);
            picture.pixels.push_back(pixel);
        }
    return picture;
}

} // namespace testpictures
