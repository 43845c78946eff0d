#include "AtSpiClient.h"
#include "support/WindowTitles.h"
#include "XSession.h"

#include "support/ExpectedView.h"
#include "support/ShownSession.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QRect Screen(0, 0, 1280, 1024);

// A 12-megapixel photograph (4000 x 3000), as cameras have made for years.
QString twelveMegapixelPicture(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("photo.bmp"));
    EXPECT_TRUE(testsupport::patterned(4000, 3000).save(path));
    return path;
}

// A 12-megapixel photograph (4000 x 3000), as cameras have made for years,
// on a 1280 x 1024 screen: its view alone would be 5000 pixels square. The
// window comes up within the screen, its view scaled down, and "L" at the
// shown view's top-left corner draws the outline there.
TEST(LargePictureE2eTest, ATwelveMegapixelPictureOpensWithinTheScreenAndTurns)
{
    const QRect screen = Screen;
    e2e::XSession x(screen.size());
    ASSERT_TRUE(x.isRunning()) << "Xvfb did not start";
    QTemporaryDir folder;
    const QString path = twelveMegapixelPicture(folder);

    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), {path});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString window = x.waitForWindow(testsupport::titleShowing(QStringLiteral("photo.bmp")));
    ASSERT_FALSE(window.isEmpty()) << "no window; " << x.describe();
    // The start-up copy shows in the middle of the shown view, which lies
    // at the client area's top-left; then "L" draws the outline over it.
    // The client area is the shown view, 115 pixels, the shown source box
    // (4 pixels of border) and 21 more: the view takes 5000 / 9000 of what
    // is scaled. The window shown while the picture was decoded had the
    // defined size: the client area is read again with each screenshot
    // until the picture's own layout has reached the screen.
    QRect client;
    QPoint middle;
    const QImage before = x.screenshotWhen([&](const QImage &shot) {
        client = x.windowGeometry(window);
        const int shownView = (client.width() - 115 - 4 - 21) * 5000 / 9000;
        middle = client.topLeft() + QPoint(shownView / 2, shownView / 2);
        // Larger than the waiting window's 446 pixels at fit on this screen.
        return client.width() > 446 && testsupport::colourAt(shot, middle.x(), middle.y()) != raster::Black;
    });
    EXPECT_TRUE(screen.contains(client)) << client.x() << "," << client.y() << " " << client.width() << "x"
                                         << client.height();
    ASSERT_LT(middle.x() - client.left(), 500);
    ASSERT_NE(testsupport::colourAt(before, middle.x(), middle.y()), raster::Black) << "no picture in the view";
    x.click(client.topLeft() + QPoint(8, 8));
    const QRect belowTheButtons(client.topLeft() + QPoint(0, 20), QSize(client.width() / 2, client.height() / 2));
    const auto changed = [&](const QImage &shot) {
        for (int y = belowTheButtons.top(); y <= belowTheButtons.bottom(); ++y)
            for (int px = belowTheButtons.left(); px <= belowTheButtons.right(); ++px)
                if (shot.pixel(px, y) != before.pixel(px, y))
                    return true;
        return false;
    };
    EXPECT_TRUE(changed(x.screenshotWhen(changed))) << "no outline appeared";
    program.kill();
    program.waitForFinished(5000);
}

// Read as a screen reader reads them, every control of that window lies on
// the screen, the buttons on the shown view's top edge.
TEST(LargePictureE2eTest, EveryControlLiesOnTheScreenAsAScreenReaderFindsIt)
{
    e2e::XSession x(Screen.size());
    ASSERT_TRUE(x.isRunning()) << "Xvfb did not start";
    QTemporaryDir folder;
    e2e::AtSpiClient client(x, QStringLiteral(KELVANE_ATSPI_EXTENTS_CLIENT), {twelveMegapixelPicture(folder)});
    ASSERT_TRUE(client.started());
    const QJsonObject extents = client.nextReport().value(QStringLiteral("extents")).toObject();
    ASSERT_EQ(extents.size(), 6) << "controls missing";
    const auto rect = [&](const char *name) {
        const QJsonArray box = extents.value(QLatin1String(name)).toArray();
        return QRect(box.at(0).toInt(), box.at(1).toInt(), box.at(2).toInt(), box.at(3).toInt());
    };
    for (auto it = extents.begin(); it != extents.end(); ++it) {
        const QRect control = rect(it.key().toLatin1().constData());
        EXPECT_TRUE(Screen.contains(control)) << it.key().toStdString() << " at " << control.x() << "," << control.y()
                                              << " " << control.width() << "x" << control.height();
    }
    const QRect view = rect("Turned picture");
    EXPECT_EQ(rect("Turn left").topLeft(), view.topLeft());
    EXPECT_EQ(rect("Turn right").topRight(), view.topRight());
    EXPECT_EQ(rect("Render").top(), view.top());
    EXPECT_GT(rect("Angle").top(), view.bottom());
}

} // namespace
