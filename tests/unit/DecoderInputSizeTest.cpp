// The decoder's own check of the file's size, with sparse files that take
// no room on the disk.
#include "decoder/DecoderChild.h"
#include "decoder/DecoderProcess.h"
#include "messages/FailureReason.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Compared as text, since the decoder's refusal for size is told from its other refusals by the
// reason given.
const std::string TooLarge = "the file is larger than any picture the program opens";

TEST(DecoderInputSizeTest, AFileAboveTheLargestInputIsRefusedBeforeItIsRead)
{
    QTemporaryDir folder;
    const struct
    {
        long long size;
        bool refusedForItsSize;
    } table[] = {
        {decoder::LargestInputBytes, false}, // read whole, then refused as no picture
        {decoder::LargestInputBytes + 1, true},
        {decoder::LargestInputBytes * 64, true},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.size);
        const std::string path = folder.filePath(QStringLiteral("sparse")).toStdString();
        // The rows share one path, so the file is emptied first and each row starts without the
        // last one's length.
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(file, 0);
        // Sets the length without writing data; the file reads as zeros, which are no picture in
        // any case. The row at exactly the limit must therefore fail too, but for another reason,
        // which shows that the limit itself is still allowed.
        ASSERT_EQ(ftruncate(file, off_t(row.size)), 0);
        close(file);
        const formats::DecodedPicture decoded = decoder::decodeInChild(path);
        EXPECT_FALSE(decoded.picture);
        if (row.refusedForItsSize)
            EXPECT_EQ(messages::failureReason(decoded.failure).toStdString(), TooLarge);
        else
            EXPECT_NE(messages::failureReason(decoded.failure).toStdString(), TooLarge);
    }
}

} // namespace
