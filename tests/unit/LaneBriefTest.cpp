#include "batch/LaneBrief.h"

#include <gtest/gtest.h>

namespace {

batch::LaneBrief exampleBrief()
{
    batch::LaneBrief brief;
    brief.render.angle = -46;
    brief.render.folder = QStringLiteral("out put");
    brief.render.format = QStringLiteral("bmp");
    brief.render.replace = batch::FolderRender::Replace::Existing;
    brief.render.pictures = {"a.png", "photos/caf\xe9.jpg"};
    brief.render.crop = drawing::ViewCrop::Inside;
    brief.render.background = 0x00336699;
    brief.threads = 3;
    brief.kept = {{12, 34}};
    brief.keptPictures = {"a.png"};
    return brief;
}

// What a lane is told arrives whole: every setting of the run, its crop and
// background among them, and its share of the pictures byte for byte.
TEST(LaneBriefTest, ABriefArrivesAsItWasSent)
{
    const batch::LaneBrief sent = exampleBrief();
    const std::optional<batch::LaneBrief> got = batch::decodeLaneBrief(batch::encodeLaneBrief(sent));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->render.angle, sent.render.angle);
    EXPECT_EQ(got->render.folder, sent.render.folder);
    EXPECT_EQ(got->render.format, sent.render.format);
    EXPECT_EQ(got->render.replace, sent.render.replace);
    EXPECT_EQ(got->render.pictures, sent.render.pictures);
    EXPECT_EQ(got->render.crop, sent.render.crop);
    EXPECT_EQ(got->render.background, sent.render.background);
    EXPECT_EQ(got->threads, sent.threads);
    ASSERT_EQ(got->kept.size(), 1u);
    EXPECT_EQ(got->kept[0].device, sent.kept[0].device);
    EXPECT_EQ(got->kept[0].inode, sent.kept[0].inode);
    EXPECT_EQ(got->keptPictures, sent.keptPictures);
}

// A brief cut short, or with a field no brief holds, is refused.
TEST(LaneBriefTest, ABriefCutShortOrChangedIsRefused)
{
    const QByteArray bytes = batch::encodeLaneBrief(exampleBrief());
    for (qsizetype length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(batch::decodeLaneBrief(bytes.left(length))) << "cut at " << length;
    QByteArray badCrop = bytes;
    badCrop.replace("inside", "corner");
    EXPECT_FALSE(batch::decodeLaneBrief(badCrop));
    QByteArray badColour = bytes;
    badColour.replace(QByteArray::number(0x00336699), QByteArray::number(0xFF336699u));
    EXPECT_FALSE(batch::decodeLaneBrief(badColour));
}

} // namespace
