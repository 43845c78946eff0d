#include "support/MainWindowFixture.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QtGlobal>

namespace {

// The window at twice the size: every view pixel a crisp 2 x 2 block. Qt
// reads the scale factor once, so the case runs in a process of its own
// (its own CTest entry, with QT_SCALE_FACTOR=2) and exists only there: in
// any other run it could only be skipped.
class HiDpiTest : public testsupport::MainWindowFixture
{
public:
    void TestBody() override;
};

void HiDpiTest::TestBody()
{
    QWidget *form = window.form().widget();
    ASSERT_EQ(form->devicePixelRatio(), 2);
    clickSequence("LLLLLLLLLLN"); // a render at 20 degrees, and its outline state
    clickTurnLeft();

    const QImage painted = controls().view.widget()->grab().toImage();
    ASSERT_EQ(painted.size(), QSize(346, 346));
    // The client area; the offscreen screen is too small for the window at
    // this scale, so the window itself scrolls it.
    EXPECT_EQ(window.form().clientSize() * form->devicePixelRatio(), QSize(892, 552));
    for (int y = 0; y < 173; ++y)
        for (int x = 0; x < 173; ++x) {
            if (QRect(0, 0, 173, 17).contains(x, y))
                continue; // the buttons
            const raster::Colour pixel = view().pixel(x, y);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    ASSERT_EQ(painted.pixel(2 * x + dx, 2 * y + dy) & 0xFFFFFF,
                              qRgb(raster::redOf(pixel), raster::greenOf(pixel), raster::blueOf(pixel)) & 0xFFFFFF)
                        << x << "," << y;
        }
}

[[maybe_unused]] const bool registered = qgetenv("QT_SCALE_FACTOR") == "2"
                        && ::testing::RegisterTest("HiDpiTest", "EveryViewPixelIsACrispTwoByTwoBlock", nullptr, nullptr,
                                                   __FILE__, __LINE__,
                                                   []() -> testsupport::MainWindowFixture * { return new HiDpiTest; });

} // namespace
