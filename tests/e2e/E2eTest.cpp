#include "XSession.h"

#include "support/ExpectedView.h"
#include "support/Form1Fixture.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

using platform::Raster;

const QString Title = QStringLiteral("Kelvane Bitmap");
const QRect ButtonAreas[] = {QRect(0, 0, 17, 17), QRect(70, 0, 33, 17), QRect(156, 0, 17, 17)};
constexpr QPoint LCentre(8, 8);
constexpr QPoint RenCentre(86, 8);
constexpr QPoint RCentre(164, 8);

// The built program in a fresh X server, and an in-process Form1 on the
// offscreen platform that is clicked the same way: what the real window
// shows is compared with what the forms layer says the view holds.
class E2eTest : public testsupport::Form1Fixture
{
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        ASSERT_TRUE(x.isRunning()) << "Xvfb did not start";
        program.setProcessEnvironment(x.environment());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        windowId = x.waitForWindow(Title);
        ASSERT_FALSE(windowId.isEmpty()) << "no window titled " << Title.toStdString();
        client = x.windowGeometry(windowId);
        // The window is mapped; wait until the start-up copy is on screen.
        x.screenshotWhen([&](const QImage &shot) { return viewFrom(shot).pixel(84, 84) != platform::Black; });
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    // The view's pixels as the screenshot shows them.
    Raster viewFrom(const QImage &shot) const
    {
        Raster view(173, 173);
        for (int y = 0; y < 173; ++y)
            for (int x = 0; x < 173; ++x)
                view.setPixel(x, y, testsupport::colourAt(shot, client.x() + x, client.y() + y));
        return view;
    }

    // Clicks the real window's button at `centre` (view coordinates) and
    // returns the view once it has changed from `before`.
    Raster clickAndWait(QPoint centre, const Raster &before)
    {
        x.click(client.topLeft() + centre);
        const QImage shot = x.screenshotWhen([&](const QImage &s) { return !sameOutsideButtons(viewFrom(s), before); });
        return viewFrom(shot);
    }

    static bool sameOutsideButtons(const Raster &a, const Raster &b) { return differencesOutsideButtons(a, b).empty(); }

    static std::vector<QPoint> differencesOutsideButtons(const Raster &a, const Raster &b)
    {
        std::vector<QPoint> found;
        for (const QPoint &p : testsupport::differences(a, b))
            if (std::none_of(std::begin(ButtonAreas), std::end(ButtonAreas),
                             [&](const QRect &area) { return area.contains(p); }))
                found.push_back(p);
        return found;
    }

    e2e::XSession x;
    QProcess program;
    QString windowId;
    QRect client;
};

TEST_F(E2eTest, StartupWindowShowsTheViewSourceAndTitle)
{
    EXPECT_EQ(x.windowName(windowId), Title);
    EXPECT_EQ(client.size(), QSize(446, 276));

    const QImage shot = x.screenshot();
    const Raster expected = testsupport::expectedStartupView();
    const Raster shown = viewFrom(shot);
    EXPECT_TRUE(sameOutsideButtons(shown, expected)) << differencesOutsideButtons(shown, expected).size()
                                                     << " view pixels differ";

    // The source box's client area starts at (290, 18) with the picture.
    const QImage source = testsupport::builtInImage();
    int wrong = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 133; ++x)
            wrong += testsupport::colourAt(shot, client.x() + 290 + x, client.y() + 18 + y) !=
                     testsupport::colourAt(source, x, y);
    EXPECT_EQ(wrong, 0) << "source pixels differ";
}

TEST_F(E2eTest, ClosingTheWindowEndsTheProgramWithStatusZero)
{
    x.closeWindow(windowId);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(E2eTest, ClickingLInvertsExactlyTheOutlinesPixels)
{
    const Raster before = viewFrom(x.screenshot());
    const Raster after = clickAndWait(LCentre, before);

    clickL();
    const std::vector<QPoint> outline = testsupport::differences(view(), testsupport::expectedStartupView());
    ASSERT_FALSE(outline.empty());

    EXPECT_EQ(differencesOutsideButtons(after, before), outline);
    for (const QPoint &p : outline)
        ASSERT_EQ(after.pixel(p.x(), p.y()), platform::inverted(before.pixel(p.x(), p.y()))) << p.x() << "," << p.y();
}

TEST_F(E2eTest, RenderShowsTheTurnedPictureAndKeepsTheClipboard)
{
    const QByteArray copied("what the user copied before the render");
    const QStringList clipboard{QStringLiteral("-selection"), QStringLiteral("clipboard")};
    ASSERT_FALSE(x.runTool(QStringLiteral("xclip"), clipboard + QStringList{QStringLiteral("-i")}, copied).isNull());

    Raster shown = viewFrom(x.screenshot());
    for (int i = 0; i < 15; ++i)
        shown = clickAndWait(LCentre, shown);
    shown = clickAndWait(RenCentre, shown);

    clickSequence(std::string(15, 'L') + "N");
    const Raster &expected = view();
    // The render is drawn in one go, but let the screen settle on it.
    shown = viewFrom(x.screenshotWhen([&](const QImage &s) { return sameOutsideButtons(viewFrom(s), expected); }));
    EXPECT_TRUE(sameOutsideButtons(shown, expected))
        << differencesOutsideButtons(shown, expected).size() << " view pixels differ";

    EXPECT_EQ(x.runTool(QStringLiteral("xclip"), clipboard + QStringList{QStringLiteral("-o")}), copied);

    // A system repaint of the view (here: the window is resized) loses what
    // the render drew straight to the screen.
    x.runTool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), windowId, QStringLiteral("500"),
                                          QStringLiteral("320")});
    const Raster black(173, 173, platform::Black);
    shown = viewFrom(x.screenshotWhen([&](const QImage &s) { return sameOutsideButtons(viewFrom(s), black); }));
    EXPECT_TRUE(sameOutsideButtons(shown, black)) << differencesOutsideButtons(shown, black).size()
                                                  << " view pixels are not black after the repaint";
}

} // namespace
