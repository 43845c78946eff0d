// The decoder's processor limit grows with the picture it is given, within
// the least limit and the kernel's.
#include "decoder/DecoderChild.h"
#include "decoder/ProcessorLimit.h"
#include "formats/DecodedPicture.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessorLimitTest, GrowsWithThePixelsAndTheirDepthWithinTheLeastAndTheLargest)
{
    // At 4 bytes a pixel this is 400,000,000 bytes, against 48,000,000 for the photograph below,
    // which still gets the least limit.
    const QSize largest(10000, 10000);
    const struct
    {
        const char *name;
        QSize declared;
        int bytesPerPixel;
        int seconds;
    } table[] = {
        {"a small picture", QSize(640, 480), 4, decoder::DecoderLeastCpuSeconds},
        {"a 12 megapixel photograph", QSize(4000, 3000), 4, decoder::DecoderLeastCpuSeconds},
        {"the largest of 8 bits a channel, a progressive JPEG's", largest, 4, 18},
        {"the largest of 16 bits a channel", largest, 8, 18},
        {"the largest of 32-bit floating-point channels", largest, 16, 20},
        {"a size declared by none, at the widest", QSize(), 16, 20},
        {"beyond any picture's decode", largest, 64, decoder::DecoderCpuSeconds},
    };
    // The rows must stay in order of growing work, as each is also compared with the one before
    // it; a new row goes where its width · height · bytes belongs. The default QSize is invalid
    // and stands for an undeclared size, which is given as much time as the largest picture of the
    // same depth.
    int previous = 0;
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        const int seconds = decoder::processorSecondsFor(row.declared, row.bytesPerPixel);
        EXPECT_EQ(seconds, row.seconds);
        EXPECT_GE(seconds, previous) << "more work, less time";
        previous = seconds;
    }
}

} // namespace
