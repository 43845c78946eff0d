#include "platform/DeviceContext.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

class CountingObserver : public platform::DeviceContextObserver
{
public:
    void pixelsChanged(platform::DeviceContext &) override { ++notices; }
    int notices = 0;
};

TEST(DeviceContextTest, ChangedRectangleBoundsEveryMarkUntilTaken)
{
    platform::DeviceContext context(raster::Raster(10, 10));
    context.markChanged(2, 7);
    context.markChanged(5, 3);
    context.markChanged(QRect(-5, -5, 7, 7)); // only its part inside counts
    EXPECT_EQ(context.takeChanged(), QRect(QPoint(0, 0), QPoint(5, 7)));
    EXPECT_TRUE(context.changed().isEmpty());
    context.markChanged(QRect(20, 20, 3, 3));
    EXPECT_TRUE(context.changed().isEmpty());
}

TEST(DeviceContextTest, ObserverHearsFirstChangeAtOnceThenOncePerBatch)
{
    platform::DeviceContext context(raster::Raster(100, 100));
    CountingObserver observer;
    context.setObserver(&observer);

    context.markChanged(1, 1);
    EXPECT_EQ(observer.notices, 1);
    for (int i = 1; i < platform::DeviceContext::WritesPerNotice; ++i)
        context.markChanged(1, 1);
    EXPECT_EQ(observer.notices, 1);
    context.markChanged(1, 1);
    EXPECT_EQ(observer.notices, 2);

    // Once the changes are taken, the next change is heard at once again.
    context.takeChanged();
    context.markChanged(2, 2);
    EXPECT_EQ(observer.notices, 3);
}

// A line's pixels marked at once are taken as the single marks would be:
// listed in order, bounded, heard of at the first and then once a batch;
// past the most listed only their rectangle is.
TEST(DeviceContextTest, PixelsMarkedTogetherAreTakenAsSingleMarks)
{
    platform::DeviceContext context(raster::Raster(100, 100));
    CountingObserver observer;
    context.setObserver(&observer);
    const std::vector<QPoint> line{{4, 9}, {5, 8}, {6, 8}, {7, 7}};
    context.markChanged(line);
    context.markChanged(std::span<const QPoint>());
    EXPECT_EQ(observer.notices, 1);
    EXPECT_EQ(context.changeCount(), line.size());
    platform::DeviceContextChanges changes = context.takeChanges();
    EXPECT_EQ(changes.area, QRect(QPoint(4, 7), QPoint(7, 9)));
    EXPECT_TRUE(changes.pixelsListed);
    EXPECT_EQ(changes.pixels, line);

    const std::vector<QPoint> batch(platform::DeviceContext::WritesPerNotice, QPoint(1, 1));
    context.markChanged(batch);
    context.markChanged(batch);
    EXPECT_EQ(observer.notices, 3);

    const std::vector<QPoint> tooMany(platform::DeviceContext::PixelsListed + 1 - 2 * batch.size(), QPoint(2, 3));
    context.markChanged(tooMany);
    changes = context.takeChanges();
    EXPECT_FALSE(changes.pixelsListed);
    EXPECT_TRUE(changes.pixels.empty());
    EXPECT_EQ(changes.area, QRect(QPoint(1, 1), QPoint(2, 3)));
}

} // namespace
