/*
 * Checks the form in which a decoder process answers, from both ends: what the encoder writes must
 * read back unchanged, and answers put together byte by byte here must be refused when they break
 * a rule. A hand-made answer is a 16-byte header followed by pixels or by a refusal's record, and
 * goes through the same reader as an encoded one. The later tests leave the pixels in shared
 * memory instead of the answer. There the order matters: the memory is placed, a raster is made in
 * it, that raster goes, and only then can the pixels be taken.
 */
#include "FailurePrinting.h"

#include "decoder/DecoderAnswer.h"
#include "decoder/RefusalRecord.h"
#include "decoder/SharedPixels.h"
#include "messages/FailureReason.h"
#include "raster/PixelAllocator.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

// The magic, then three little-endian words at 4, 8 and 12. Kind 1 is a picture whose pixels
// follow and kind 3 one whose pixels are in the shared memory, both with width and height as the
// last two words; kind 2 is a refusal, with the length of its record and then zero. Nothing is
// checked here, so that a test can claim what it likes.
QByteArray header(std::uint32_t kind, std::uint32_t first, std::uint32_t second, const char *magic = "KVDA")
{
    QByteArray bytes(16, '\0');
    std::memcpy(bytes.data(), magic, 4);
    qToLittleEndian(kind, bytes.data() + 4);
    qToLittleEndian(first, bytes.data() + 8);
    qToLittleEndian(second, bytes.data() + 12);
    return bytes;
}

using messages::Failure;
using messages::FailureKind;
using messages::SizeLimit;

// A refusal's fields as a decoder writes them (RefusalRecord.h), then
// `detail`.
QByteArray refusal(std::int32_t kind, std::int32_t sizeLimit, std::int32_t error, std::int64_t width, std::int64_t height,
                   std::int64_t limit, const QByteArray &detail = {})
{
    // Three 4-byte fields and three 8-byte ones make 12 + 24 = 36 bytes, with no padding. The
    // width therefore starts at 12, which is no multiple of 8; qToLittleEndian writes to an
    // unaligned address, where a plain store through an integer pointer need not work.
    QByteArray bytes(36, '\0');
    qToLittleEndian(kind, bytes.data());
    qToLittleEndian(sizeLimit, bytes.data() + 4);
    qToLittleEndian(error, bytes.data() + 8);
    qToLittleEndian(width, bytes.data() + 12);
    qToLittleEndian(height, bytes.data() + 20);
    qToLittleEndian(limit, bytes.data() + 28);
    return bytes + detail;
}

// For refusals whose kind needs no numbers: the five fields between the kind and the detail stay
// zero.
QByteArray refusal(FailureKind kind, const QByteArray &detail = {})
{
    return refusal(std::int32_t(kind), 0, 0, 0, 0, 0, detail);
}

// The answer that refuses with `record`.
QByteArray refusalAnswer(const QByteArray &record)
{
    // The length counts the fields and the detail together: with the detail "ab" it is 38. A byte
    // appended to the result is therefore beyond the refusal, not part of its detail.
    return header(2, std::uint32_t(record.size()), 0) + record;
}

// Pixels as they follow a header of kind 1, four little-endian bytes each. The values are not
// checked, so a test can also pass one with its top byte set, which the reader refuses as no
// colour.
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

// Each pixel tells its column in red and its row in green, so that swapped or shifted pixels make
// the pictures differ. At 5 x 3, the largest size used here, red reaches 160 and green 140; wider
// than 7 columns, red would wrap past 255.
raster::Raster picture(int width, int height)
{
    raster::Raster raster(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            raster.setPixel(x, y, raster::rgb(std::uint8_t(x * 40), std::uint8_t(y * 70), 9));
    return raster;
}

// The refused rows are compared with this whole failure, not only with its kind, so the reader may
// not pass on a detail from an answer it rejects.
const Failure Malformed = Failure::of(FailureKind::MalformedAnswer);

// A failure that uses the numeric fields: the width of 20000 is over the limit of 16384 while the
// height is not, which is why the limit named is the width's.
Failure tooLarge()
{
    Failure failure = Failure::of(FailureKind::TooLarge);
    failure.width = 20000;
    failure.height = 100;
    failure.sizeLimit = SizeLimit::Width;
    failure.limit = 16384;
    return failure;
}

// An answer the decoder wrote reads back as it was, however it is cut into
// pieces on the way.
TEST(DecoderAnswerTest, APictureAndARefusalReadBackInPiecesOfAnySize)
{
    const raster::Raster sent = picture(5, 3);
    const Failure damaged = Failure::withDetail(FailureKind::Damaged, QStringLiteral("part of it is missing"));
    // The picture takes 16 + 5 * 3 * 4 = 76 bytes. The refusal takes 16 + 36 and the 21 letters of
    // its detail, 73 bytes.
    const QByteArray answers[] = {decoder::encodeDecoderAnswer({sent, {}}),
                                  decoder::encodeDecoderAnswer(formats::refusedPicture(damaged))};
    for (const QByteArray &answer : answers)
        for (const qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(7), answer.size()}) {
            // A reader keeps what it has gathered so far, so each piece size needs a new one.
            // Pieces of 1 split every field, and pieces of 3 and 7 do not divide 16, so one of
            // them holds the header's end together with the first bytes after it. The last piece
            // is shortened to what is left: 76 bytes in sevens end with 6.
            decoder::DecoderAnswerReader reader;
            for (qsizetype at = 0; at < answer.size(); at += piece)
                ASSERT_TRUE(reader.consume(answer.constData() + at, std::size_t(std::min(piece, answer.size() - at))));
            const formats::DecodedPicture read = reader.finish();
            // The result itself tells which answer was sent. A picture wrongly refused does not
            // slip through: it lands in the other branch, where its failure would have to equal
            // the damaged one.
            if (read.picture) {
                EXPECT_EQ(*read.picture, sent);
                EXPECT_EQ(read.failure, Failure());
            } else {
                EXPECT_EQ(read.failure, damaged);
            }
        }
}

// Every failure a decoder gives reaches the program with its kind and its
// fields, and so in the same words.
TEST(DecoderAnswerTest, ARefusalKeepsItsKindAndFields)
{
    // NotRegularFile comes with and without a detail, since an empty detail is valid for it, while
    // Other is refused without one. DecoderNotStarted and MalformedAnswer are left out because the
    // reader does not accept them from a decoder; the table of malformed answers holds them.
    const Failure table[] = {
        Failure::of(FailureKind::Folder),
        Failure::withDetail(FailureKind::NotRegularFile, QStringLiteral("a FIFO")),
        Failure::of(FailureKind::NotRegularFile),
        Failure::of(FailureKind::EmptyFile),
        Failure::of(FailureKind::FileTooLarge),
        Failure::withError(FailureKind::Unreadable, EIO),
        Failure::of(FailureKind::NotAPicture),
        Failure::of(FailureKind::EndsEarly),
        Failure::of(FailureKind::NoImage),
        Failure::of(FailureKind::EmptyPicture),
        Failure::withDetail(FailureKind::Damaged, QStringLiteral("a PNG chunk's checksum is wrong")),
        tooLarge(),
        Failure::of(FailureKind::OverMemoryBudget),
        Failure::of(FailureKind::OutOfMemory),
        Failure::withDetail(FailureKind::DecoderNotShutIn, QStringLiteral("the capabilities: permission denied")),
        Failure::withDetail(FailureKind::Other, QStringLiteral("Seccomp=2;NoNewPrivs=1")),
    };
    for (const Failure &sent : table) {
        const QString words = messages::failureReason(sent);
        SCOPED_TRACE(words.toStdString());
        const formats::DecodedPicture read =
            decoder::readDecoderAnswer(decoder::encodeDecoderAnswer(formats::refusedPicture(sent)));
        ASSERT_FALSE(read.picture);
        EXPECT_EQ(read.failure, sent);
        EXPECT_EQ(messages::failureReason(read.failure), words);
    }
}

// A detail longer than a refusal holds is cut, and what is left still reads.
TEST(DecoderAnswerTest, ALongDetailIsCut)
{
    // The cut has to be made while encoding: the reader refuses a detail that is too long as
    // malformed, and the kind would then be lost along with the text.
    const Failure sent = Failure::withDetail(FailureKind::Damaged, QString(2000, QLatin1Char('a')));
    const formats::DecodedPicture read =
        decoder::readDecoderAnswer(decoder::encodeDecoderAnswer(formats::refusedPicture(sent)));
    EXPECT_EQ(read.failure.kind, FailureKind::Damaged);
    EXPECT_EQ(read.failure.detail, QString(qsizetype(decoder::LongestRefusalDetail), QLatin1Char('a')));
}

// A decoder gone wrong may write anything: each lie is refused as a whole,
// before anything it claims is allocated.
TEST(DecoderAnswerTest, AMalformedAnswerIsRefused)
{
    // Most rows spoil one thing in an answer that would otherwise be taken, such as header(1, 1,
    // 1) with one zero pixel. Some numbers are chosen for the sums behind them: 10000 x 10001 has
    // both sides within 16384 but 100,010,000 pixels, and 0xFFFFFFFF times itself is 1 in 32 bits,
    // so a product taken too narrowly would look tiny. A 2 x 2 picture needs 16 bytes of pixels
    // and gets 12.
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
        {"a detail too long", refusalAnswer(refusal(FailureKind::Damaged, QByteArray(1025, 'a')))},
        {"a refusal cut short", header(2, 40, 0) + refusal(FailureKind::Damaged).left(20)},
        {"a refusal without its fields", header(2, 0, 0)},
        {"a refusal shorter than its fields", refusalAnswer(refusal(FailureKind::Damaged).left(35))},
        {"a refusal with a second word", header(2, 36, 1) + refusal(FailureKind::Damaged)},
        {"bytes beyond the refusal", refusalAnswer(refusal(FailureKind::Damaged, "ab")) + "c"},
        {"a kind that is none", refusalAnswer(refusal(-1, 0, 0, 0, 0, 0))},
        {"a kind far past the last", refusalAnswer(refusal(1000, 0, 0, 0, 0, 0))},
        {"a failure no decoder gives", refusalAnswer(refusal(FailureKind::DecoderNotStarted, "posix_spawn"))},
        {"a failure of the program's", refusalAnswer(refusal(FailureKind::MalformedAnswer))},
        {"a size limit that is none", refusalAnswer(refusal(std::int32_t(FailureKind::TooLarge), 5, 0, 20000, 1, 16384))},
        {"a negative width", refusalAnswer(refusal(std::int32_t(FailureKind::TooLarge), 1, 0, -1, 1, 16384))},
        {"a negative height", refusalAnswer(refusal(std::int32_t(FailureKind::TooLarge), 2, 0, 1, -1, 16384))},
        {"a negative limit", refusalAnswer(refusal(std::int32_t(FailureKind::TooLarge), 1, 0, 20000, 1, -1))},
        {"a negative error", refusalAnswer(refusal(std::int32_t(FailureKind::Unreadable), 0, -5, 0, 0, 0))},
        {"its own words without any", refusalAnswer(refusal(FailureKind::Other))},
        {"a picture in the shared memory without any", header(3, 1, 1)},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        // No function to take shared pixels is passed, which is what the last row relies on: an
        // answer of kind 3 cannot be fulfilled without one.
        const formats::DecodedPicture read = decoder::readDecoderAnswer(row.answer);
        EXPECT_FALSE(read.picture);
        EXPECT_EQ(read.failure, Malformed);
    }
}

// A newline or an escape character from the decoder would otherwise break the line or change the
// terminal's colours. The reader turns them into visible text, and failureReason() adds that text
// as it stands: escaping again there would double the backslashes.
TEST(DecoderAnswerTest, ADetailReachesTheTerminalOnOneLine)
{
    const formats::DecodedPicture read =
        decoder::readDecoderAnswer(refusalAnswer(refusal(FailureKind::Damaged, "damaged\n\x1b[31mred")));
    EXPECT_EQ(read.failure.detail, QStringLiteral("damaged\\n\\x1b[31mred"));
    EXPECT_EQ(messages::failureReason(read.failure), QStringLiteral("the picture is damaged (damaged\\n\\x1b[31mred)"));
}

// The accepted side of the bound that the malformed rows pass by one, with 16384 where they have
// 16385. Pixels of zero are valid colours, so only the size is at stake.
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
    // Without this the raster might have ordinary memory, and the tests that take the shared
    // pixels would not be testing them.
    EXPECT_EQ(static_cast<const void *>(made.data()), start);
    return made;
}

// The inner scope ends the raster made in the memory before take() is called. What is compared
// afterwards, and the answer, are declared outside it to outlive it.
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
    // The header alone: a pixel in the answer as well would make the reader refuse it.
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
    // Stands in for the shared memory and ignores the size it is asked for: two values at width 1
    // give a raster of 1 x 2, whatever the header claims. The values are copied into a vector
    // because the list's own storage ends with the call, and they are written through data()
    // unchecked.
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
        EXPECT_EQ(read.failure, Malformed);
    }
}

// While a process still maps the memory for writing, it could change the
// pixels after they were checked: they are not taken.
TEST(DecoderAnswerTest, SharedPixelsAProcessCanStillChangeAreNotTaken)
{
    decoder::SharedPixels shared;
    ASSERT_GE(shared.descriptor(), 0);
    // The raster needs a name to stay alive, and its memory mapped, until take() is called. As a
    // temporary it would be gone by then and the pixels could be taken.
    const raster::Raster made = madeInSharedMemory(shared, 2, 2);
    EXPECT_FALSE(shared.take(2, 2));
}

// The decoder answers that its picture is in the shared memory only while
// the raster made there lives: once it has gone, another raster may be
// given the same address.
TEST(DecoderAnswerTest, APictureMadeThereIsInTheSharedMemoryOnlyWhileItLives)
{
    decoder::SharedPixels shared;
    // Kept for its address only: after the scope it is compared, never read through.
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

// The temporary raster ends with its statement, so the first take() finds no writable mapping
// left. The second gets nothing although the size is the same.
TEST(DecoderAnswerTest, SharedPixelsAreTakenOnceAndNeverPlacedAnywhereElse)
{
    decoder::SharedPixels shared;
    static_cast<void>(madeInSharedMemory(shared, 3, 1));
    ASSERT_TRUE(shared.take(3, 1));
    EXPECT_FALSE(shared.take(3, 1));
    // A memory that is not the shared memory is not used.
    EXPECT_EQ(decoder::placePixelsInSharedMemory(-1), nullptr);
    // Unlike -1, this number can belong to an open descriptor, so checking only for a negative one
    // would not be enough.
    EXPECT_EQ(decoder::placePixelsInSharedMemory(STDIN_FILENO), nullptr);
}

} // namespace
