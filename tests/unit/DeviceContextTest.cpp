#include "platform/DeviceContext.h"

#include <gtest/gtest.h>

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

} // namespace
