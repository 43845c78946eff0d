#include "WestonSession.h"

#include "support/ExpectedView.h"

#include <QProcess>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using raster::Raster;

// The view's buttons, in view pixels: what lies beneath them is not the view's.
const QRect ButtonAreas[] = {QRect(0, 0, 17, 17), QRect(70, 0, 33, 17), QRect(156, 0, 17, 17)};

bool underAButton(int x, int y)
{
    return std::any_of(std::begin(ButtonAreas), std::end(ButtonAreas),
                       [&](const QRect &area) { return area.contains(x, y); });
}

// The built program as a native Wayland client of a headless Weston, at
// output scale 1 and 2. The compositor places the window where it likes, so
// the test finds the view in the screenshot by its pixels. Clicks are left to
// the X tests: Wayland lets no client move another's pointer.
class WaylandTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (!weston.isRunning())
            GTEST_SKIP() << "Weston could not start here: " << weston.failure().toStdString();
        program.setProcessEnvironment(weston.environment());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    int scale() const { return GetParam(); }

    // The colour of view pixel (x, y) in `shot` with the view's top-left at
    // `origin`, if its whole scale x scale block has that one colour.
    std::optional<raster::Colour> viewPixel(const QImage &shot, QPoint origin, int x, int y) const
    {
        const raster::Colour colour = testsupport::colourAt(shot, origin.x() + x * scale(), origin.y() + y * scale());
        for (int dy = 0; dy < scale(); ++dy)
            for (int dx = 0; dx < scale(); ++dx)
                if (testsupport::colourAt(shot, origin.x() + x * scale() + dx, origin.y() + y * scale() + dy) != colour)
                    return std::nullopt;
        return colour;
    }

    // Where the start-up view's top-left lies in `shot`, found by a few of
    // the picture's pixels and then checked in full; nullopt if nowhere.
    std::optional<QPoint> findStartupView(const QImage &shot) const
    {
        const int side = 173 * scale();
        const QPoint probes[] = {QPoint(19, 35), QPoint(84, 84), QPoint(150, 133)};
        for (int y = 0; y + side <= shot.height(); ++y)
            for (int x = 0; x + side <= shot.width(); ++x) {
                const QPoint origin(x, y);
                if (std::all_of(std::begin(probes), std::end(probes), [&](QPoint p) {
                        return testsupport::colourAt(shot, x + p.x() * scale(), y + p.y() * scale()) ==
                               expected.pixel(p.x(), p.y());
                    }) &&
                    wrongViewPixels(shot, origin) == 0)
                    return origin;
            }
        return std::nullopt;
    }

    int wrongViewPixels(const QImage &shot, QPoint origin) const
    {
        int wrong = 0;
        for (int y = 0; y < 173; ++y)
            for (int x = 0; x < 173; ++x)
                if (!underAButton(x, y))
                    wrong += viewPixel(shot, origin, x, y) != expected.pixel(x, y);
        return wrong;
    }

    e2e::WestonSession weston{GetParam()};
    QProcess program;
    const Raster expected = testsupport::expectedStartupView();
};

TEST_P(WaylandTest, OpensNativelyWithTheStartupViewAndSourceExact)
{
    std::optional<QPoint> origin;
    const QImage shot = weston.screenshotWhen([&](const QImage &s) { return (origin = findStartupView(s)).has_value(); });
    ASSERT_FALSE(shot.isNull()) << "no screenshot";
    ASSERT_TRUE(origin.has_value()) << "the start-up view is nowhere on the output, exact and crisp at scale "
                                    << scale();

    // The source box's client area lies at (290, 18) of the window's client
    // area, which starts at the view.
    const QImage source = testsupport::builtInImage();
    int wrong = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 133; ++x)
            wrong += viewPixel(shot, *origin, 290 + x, 18 + y) != testsupport::colourAt(source, x, y);
    EXPECT_EQ(wrong, 0) << "source pixels differ";
}

// The compositor ties the window to the desktop entry by its app_id, the
// desktop id; the client's own protocol log shows what it sent.
TEST(WaylandAppIdTest, TheAppIdIsTheDesktopId)
{
    e2e::WestonSession weston;
    if (!weston.isRunning())
        GTEST_SKIP() << "Weston could not start here: " << weston.failure().toStdString();
    QProcess program;
    QProcessEnvironment environment = weston.environment();
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray log;
    const auto sent = [&] {
        log += program.readAllStandardError();
        return log.contains("set_app_id(");
    };
    for (int i = 0; i < 100 && !sent(); ++i)
        program.waitForReadyRead(100);
    program.kill();
    program.waitForFinished(5000);
    ASSERT_TRUE(log.contains("set_app_id(")) << "no app_id sent";
    EXPECT_TRUE(log.contains("set_app_id(\"invalid.kelvane.KelvaneBitmap\")"))
        << log.mid(log.indexOf("set_app_id("), 80).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scales, WaylandTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int> &info) { return "Scale" + std::to_string(info.param); });

} // namespace
