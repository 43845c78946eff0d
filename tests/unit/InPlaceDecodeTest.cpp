#include "formats/PagesInBackground.h"
#include "formats/PictureDecoder.h"
#include "raster/ImageConversion.h"

#include <QBuffer>
#include <QImage>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

namespace {

std::uint32_t patternAt(std::size_t i)
{
    return std::uint32_t(i * 2654435761u) & 0x00FFFFFFu;
}

// Pages brought in while the same memory is written change nothing that
// was written, before or after they came in: in fresh private memory and
// in shared memory, as the decoder's raster is.
TEST(InPlaceDecodeTest, PagesBroughtInWhileWrittenKeepWhatWasWritten)
{
    constexpr std::size_t Bytes = std::size_t(64) << 20;
    const int shared = memfd_create("pages-test", MFD_CLOEXEC);
    ASSERT_GE(shared, 0);
    ASSERT_EQ(ftruncate(shared, off_t(Bytes)), 0);
    void *const memories[] = {
        mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0),
        mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_SHARED, shared, 0),
    };
    for (void *memory : memories) {
        ASSERT_NE(memory, MAP_FAILED);
        auto *words = static_cast<std::uint32_t *>(memory);
        const std::size_t count = Bytes / sizeof(std::uint32_t);
        {
            const formats::PagesInBackground pages(memory, Bytes);
            for (std::size_t i = 0; i < count; ++i)
                words[i] = patternAt(i);
        }
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < count; ++i)
            wrong += words[i] != patternAt(i);
        EXPECT_EQ(wrong, 0u);
        munmap(memory, Bytes);
    }
    close(shared);
}

// An opaque PNG large enough that its pixels are turned to colours in
// parts on several threads, of an odd number of pixels so that the parts
// end within rows, gives the pixels of Qt's own decode converted.
TEST(InPlaceDecodeTest, ALargeOpaquePictureConvertedInPartsIsTheReadersPicture)
{
    QImage image(4001, 3001, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 255, (x ^ y) & 255, (x * 3 + y * 5) & 255);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG", 100));
    const formats::DecodedPicture decoded = formats::decodePicture(png);
    ASSERT_TRUE(decoded.picture);
    EXPECT_TRUE(*decoded.picture == raster::rasterOver(image, formats::TransparencyBackground));
}

} // namespace
