#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace testpictures {

// PNGs written, and read back for reference, by libpng itself, apart from
// Qt's reader.

struct PngKind
{
    int colourType; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int bitDepth;
    // A tRNS chunk: one transparent grey or RGB colour, or an alpha for
    // each palette entry.
    bool transparency = false;
    bool interlaced = false;
    int width = 23;
    int height = 17;
};

// A PNG of `kind` whose pixels take values across each channel's whole
// range, the transparent colour among them, and (with an alpha channel or
// palette alpha) alphas of 0, full and between.
QByteArray pngOf(const PngKind &kind);

// `png` with a chunk of `type` holding `data` put in just before the first
// IDAT chunk.
QByteArray withChunkBeforePixels(const QByteArray &png, const QByteArray &type, const QByteArray &data);

// A pixel as 16-bit straight RGBA.
using Rgba16 = std::array<std::uint16_t, 4>;

struct ReferencePicture
{
    int width = 0;
    int height = 0;
    std::vector<Rgba16> pixels; // row by row
};

// `png` decoded by libpng, every colour type and depth expanded to 16-bit
// RGBA (a tRNS colour to alpha 0), or nothing if libpng refuses it.
std::optional<ReferencePicture> referenceDecode(const QByteArray &png);

} // namespace testpictures
