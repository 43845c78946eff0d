#include "support/Form1Fixture.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace {

// Run with QT_SCALE_FACTOR=2 (its own CTest entry): the window is twice as
// large and every view pixel a crisp 2 x 2 block.
using HiDpiTest = testsupport::Form1Fixture;

TEST_F(HiDpiTest, EveryViewPixelIsACrispTwoByTwoBlock)
{
    QWidget *form = window.form().widget();
    if (form->devicePixelRatio() != 2)
        GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    clickSequence("LLLLLLLLLLN"); // a render at 20 degrees, and its outline state
    clickL();

    const QImage painted = controls().Rot.widget()->grab().toImage();
    ASSERT_EQ(painted.size(), QSize(346, 346));
    // The client area; the offscreen screen is too small for the window at
    // this scale, so the window itself scrolls it.
    EXPECT_EQ(window.form().clientSize() * form->devicePixelRatio(), QSize(892, 552));
    for (int y = 0; y < 173; ++y)
        for (int x = 0; x < 173; ++x) {
            if (QRect(0, 0, 173, 17).contains(x, y))
                continue; // the buttons
            const platform::Colour pixel = view().pixel(x, y);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    ASSERT_EQ(painted.pixel(2 * x + dx, 2 * y + dy) & 0xFFFFFF,
                              qRgb(platform::redOf(pixel), platform::greenOf(pixel), platform::blueOf(pixel)) & 0xFFFFFF)
                        << x << "," << y;
        }
}

} // namespace
