#include "decoder/DecoderAnswer.h"
#include "decoder/SharedPixels.h"
#include "raster/PixelAllocator.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

QByteArray header(std::uint32_t kind, std::uint32_t first, std::uint32_t second, const char *magic = "KVDA")
{
    QByteArray bytes(16, '\0');
    std::memcpy(bytes.data(), magic, 4);
    qToLittleEndian(kind, bytes.data() + 4);
    qToLittleEndian(first, bytes.data() + 8);
    qToLittleEndian(second, bytes.data() + 12);
    return bytes;
}

QByteArray words(std::initializer_list<std::uint32_t> values)
{
    QByteArray bytes;
    for (const std::uint32_t value : values) {
        char word[4];
        qToLittleEndian(value, word);
        bytes.append(word, 4);
    }
    return bytes;
}

raster::Raster picture(int width, int height)
{
    raster::Raster raster(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            raster.setPixel(x, y, raster::rgb(std::uint8_t(x * 40), std::uint8_t(y * 70), 9));
    return raster;
}

const QString Malformed = QStringLiteral("its decoder gave a malformed answer");

// An answer the decoder wrote reads back as it was, however it is cut into
// pieces on the way.
TEST(DecoderAnswerTest, APictureAndARefusalReadBackInPiecesOfAnySize)
{
    const raster::Raster sent = picture(5, 3);
    const QByteArray answers[] = {decoder::encodeDecoderAnswer({sent, {}}),
                                  decoder::encodeDecoderAnswer(formats::refusedPicture(QStringLiteral("the picture is damaged")))};
    for (const QByteArray &answer : answers)
        for (const qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(7), answer.size()}) {
            decoder::DecoderAnswerReader reader;
            for (qsizetype at = 0; at < answer.size(); at += piece)
                ASSERT_TRUE(reader.consume(answer.constData() + at, std::size_t(std::min(piece, answer.size() - at))));
            const formats::DecodedPicture read = reader.finish();
            if (read.picture) {
                EXPECT_EQ(*read.picture, sent);
                EXPECT_TRUE(read.reason.isEmpty());
            } else {
                EXPECT_EQ(read.reason, QStringLiteral("the picture is damaged"));
            }
        }
}

// A decoder gone wrong may write anything: each lie is refused as a whole,
// before anything it claims is allocated.
TEST(DecoderAnswerTest, AMalformedAnswerIsRefused)
{
    const struct
    {
        const char *name;
        QByteArray answer;
    } table[] = {
        {"nothing", {}},
        {"half a header", header(1, 1, 1).left(9)},
        {"another magic", header(1, 1, 1, "KVDB") + words({0})},
        {"an unknown kind", header(4, 1, 1) + words({0})},
        {"width zero", header(1, 0, 1)},
        {"height zero", header(1, 1, 0)},
        {"wider than the largest picture", header(1, 16385, 1) + words({0})},
        {"taller than the largest picture", header(1, 1, 16385) + words({0})},
        {"more pixels than the largest picture", header(1, 10000, 10001) + words({0})},
        {"a size that wraps", header(1, 0xFFFFFFFFu, 0xFFFFFFFFu)},
        {"pixels missing", header(1, 2, 2) + words({0, 1, 2})},
        {"a pixel cut short", header(1, 1, 1) + words({0}).left(3)},
        {"a pixel that is not a colour", header(1, 2, 1) + words({0, 0xFF000000u})},
        {"bytes beyond the picture", header(1, 1, 1) + words({0}) + "x"},
        {"a reason too long", header(2, 1025, 0) + QByteArray(1025, 'a')},
        {"a reason cut short", header(2, 10, 0) + "short"},
        {"a refusal without a reason", header(2, 0, 0)},
        {"a refusal with a second word", header(2, 1, 1) + "a"},
        {"bytes beyond the reason", header(2, 1, 0) + "ab"},
        {"a picture in the shared memory without any", header(3, 1, 1)},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        const formats::DecodedPicture read = decoder::readDecoderAnswer(row.answer);
        EXPECT_FALSE(read.picture);
        EXPECT_EQ(read.reason, Malformed);
    }
}

TEST(DecoderAnswerTest, AReasonReachesTheTerminalOnOneLine)
{
    const QByteArray reason = "damaged\n\x1b[31mred";
    const formats::DecodedPicture read =
        decoder::readDecoderAnswer(header(2, std::uint32_t(reason.size()), 0) + reason);
    EXPECT_EQ(read.reason, QStringLiteral("damaged\\n\\x1b[31mred"));
}

TEST(DecoderAnswerTest, TheLargestPictureIsTaken)
{
    QByteArray answer = header(1, 16384, 1) + QByteArray(16384 * 4, '\0');
    const formats::DecodedPicture read = decoder::readDecoderAnswer(answer);
    ASSERT_TRUE(read.picture);
    EXPECT_EQ(read.picture->width(), 16384);
}

// What a decoder process does with the shared memory it was handed: the
// picture it decodes next is made in it. The returned raster must go before
// the memory can be taken, as the process must.
raster::Raster madeInSharedMemory(decoder::SharedPixels &shared, int width, int height)
{
    const void *start = decoder::placePixelsInSharedMemory(shared.descriptor());
    raster::Raster made = picture(width, height);
    EXPECT_EQ(static_cast<const void *>(made.data()), start);
    return made;
}

TEST(DecoderAnswerTest, APictureLeftInTheSharedMemoryReadsBackAsItWas)
{
    decoder::SharedPixels shared;
    ASSERT_GE(shared.descriptor(), 0);
    QByteArray answer;
    raster::Raster sent;
    {
        const raster::Raster made = madeInSharedMemory(shared, 5, 3);
        // Copied pixel by pixel: a plain copy would share the memory and
        // keep it mapped for writing, which sealing refuses.
        sent = raster::Raster::uninitialised(made.width(), made.height());
        sent.copyFrom(made);
        answer = decoder::decoderAnswerHead({made, {}}, decoder::AnswerPixels::InSharedMemory);
    }
    EXPECT_EQ(answer.size(), 16);
    const formats::DecodedPicture read =
        decoder::readDecoderAnswer(answer, [&](int width, int height) { return shared.take(width, height); });
    ASSERT_TRUE(read.picture);
    EXPECT_EQ(*read.picture, sent);
}

// The pixels are checked as those from the pipe are, and the header's claim
// against what the memory gives.
TEST(DecoderAnswerTest, AMalformedPictureInTheSharedMemoryIsRefused)
{
    const auto givingPixels = [](std::initializer_list<std::uint32_t> list, int width) {
        return [values = std::vector<std::uint32_t>(list), width](int, int) {
            raster::Raster given(width, int(values.size()) / width);
            std::copy(values.begin(), values.end(), given.data());
            return std::optional<raster::Raster>(given);
        };
    };
    const struct
    {
        const char *name;
        QByteArray answer;
        decoder::TakeSharedPixels take;
    } table[] = {
        {"a pixel that is not a colour", header(3, 2, 1), givingPixels({0, 0x01000000u}, 2)},
        {"none there", header(3, 2, 1), [](int, int) { return std::optional<raster::Raster>(); }},
        {"another size than the header's", header(3, 2, 1), givingPixels({0, 0}, 1)},
        {"pixels in the pipe too", header(3, 1, 1) + words({0}), givingPixels({0}, 1)},
        {"wider than the largest picture", header(3, 16385, 1), givingPixels({0}, 1)},
        {"more pixels than the largest picture", header(3, 10000, 10001), givingPixels({0}, 1)},
        {"width zero", header(3, 0, 1), givingPixels({0}, 1)},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        const formats::DecodedPicture read = decoder::readDecoderAnswer(row.answer, row.take);
        EXPECT_FALSE(read.picture);
        EXPECT_EQ(read.reason, Malformed);
    }
}

// While a process still maps the memory for writing, it could change the
// pixels after they were checked: they are not taken.
TEST(DecoderAnswerTest, SharedPixelsAProcessCanStillChangeAreNotTaken)
{
    decoder::SharedPixels shared;
    ASSERT_GE(shared.descriptor(), 0);
    const raster::Raster made = madeInSharedMemory(shared, 2, 2);
    EXPECT_FALSE(shared.take(2, 2));
}

// The decoder answers that its picture is in the shared memory only while
// the raster made there lives: once it has gone, another raster may be
// given the same address.
TEST(DecoderAnswerTest, APictureMadeThereIsInTheSharedMemoryOnlyWhileItLives)
{
    decoder::SharedPixels shared;
    const void *start = nullptr;
    {
        raster::Raster made = madeInSharedMemory(shared, 2, 2);
        start = made.data();
        EXPECT_TRUE(raster::isPlacedPixels(start));
    }
    EXPECT_FALSE(raster::isPlacedPixels(start));
    raster::Raster elsewhere(2, 2);
    EXPECT_FALSE(raster::isPlacedPixels(elsewhere.data()));
}

TEST(DecoderAnswerTest, SharedPixelsAreTakenOnceAndNeverPlacedAnywhereElse)
{
    decoder::SharedPixels shared;
    static_cast<void>(madeInSharedMemory(shared, 3, 1));
    ASSERT_TRUE(shared.take(3, 1));
    EXPECT_FALSE(shared.take(3, 1));
    // A memory that is not the shared memory is not used.
    EXPECT_EQ(decoder::placePixelsInSharedMemory(-1), nullptr);
    EXPECT_EQ(decoder::placePixelsInSharedMemory(STDIN_FILENO), nullptr);
}

} // namespace
