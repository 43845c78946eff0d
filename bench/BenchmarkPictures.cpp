/*
 * Supplies benchmark pictures by width, and the window definitions that suit them. Synthetic
 * pixels come from a generator with a fixed seed, so the same size gives the same picture in every
 * run. sourceBoxFor() knows the built-in picture by its dimensions alone, and definitionFor()
 * relies on that choice.
 */
#include "BenchmarkPictures.h"

#include "window/BuiltInPicture.h"
#include "window/MainWindowDefinition.h"

#include <cstdint>
#include <stdexcept>

namespace bench {

namespace {

// Colours that vary from pixel to pixel, as a photograph's do.
raster::Raster synthetic(int width, int height)
{
    raster::Raster picture(width, height);
    // Must not be zero, since shifts and exclusive ors would then yield zero for ever.
    std::uint32_t state = 2463534242u;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            picture.setPixel(x, y, state & raster::ColourMask);
        }
    return picture;
}

} // namespace

raster::Raster pictureOfWidth(int width)
{
    switch (width) {
    case 133: return window::builtInPicture();
    case 4000: return synthetic(4000, 3000);
    }
    if (width <= 0)
        throw std::invalid_argument("no benchmark picture of that width");
    return synthetic(width, width * 3 / 4);
}

window::SourceBox sourceBoxFor(const raster::Raster &picture)
{
    const bool builtIn = picture.width() == 133 && picture.height() == 100;
    return builtIn ? window::SourceBox::AsDefined : window::SourceBox::FitsPicture;
}

window::MainWindowDefinition definitionFor(const raster::Raster &picture)
{
    return window::mainWindowDefinition(picture, sourceBoxFor(picture));
}

std::int64_t renderedSourcePixels(int clientWidth, int clientHeight)
{
    // Widened before multiplying so that the product is 64-bit; 133 x 100 gives 130 * 96 = 12480.
    return std::int64_t(clientWidth - 3) * (clientHeight - 4);
}

} // namespace bench
