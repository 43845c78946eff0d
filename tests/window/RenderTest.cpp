#include "platform/PictureBoxWidget.h"
#include "drawing/TurnGeometry.h"
#include "support/ExpectedView.h"
#include "support/MainWindowFixture.h"
#include "support/OneAfterAnother.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include <ostream>

namespace {

using raster::Raster;

// The source pixel a view position shows, or none for black.
using Footprint = std::function<std::optional<QPoint>(int x, int y)>;

// The render's result at the quarter turns, worked out by hand for the 173
// view about (84.5, 84.5) and the 133 x 101 source, of which columns 0 to
// 129 and rows 0 to 96 are drawn. Each source pixel is written at its turned
// place and once more one row below; the later writes win. At these angles
// every position is a whole pixel, so each view pixel shows one source pixel.
struct RenderedQuarterTurn
{
    const char *name;
    std::string clicks;
    Footprint shows;

    // Named in test output by its name alone (the rest holds padding).
    friend void PrintTo(const RenderedQuarterTurn &value, std::ostream *out) { *out << value.name; }
};

std::optional<QPoint> within(int sx, int sy)
{
    if (sx < 0 || sx > 129 || sy < 0 || sy > 96)
        return std::nullopt;
    return QPoint(sx, sy);
}

const RenderedQuarterTurn RenderedQuarterTurns[] = {
    // Upright at (20 + sx, 36 + sy); the lower copy of each row is
    // overwritten by the next row, so only row 96 shows twice, on row 133.
    {"At0", "", [](int x, int y) { return y == 133 ? within(x - 20, 96) : within(x - 20, y - 36); }},
    // A quarter turn counter-clockwise: the top source row on the left, at
    // x = 36; source column sx lands on y = 149 - sx and 150 - sx, and the
    // next column's lower copy overwrites the upper one, so y = 150 - sx
    // shows column sx and y = 20 shows column 129 too.
    {"At90", std::string(45, 'L'),
     [](int x, int y) { return y == 20 ? within(129, x - 36) : within(150 - y, x - 36); }},
    // Upside down: (149 - sx, 133 - sy) and one row below; each row's lower
    // copy overwrites the previous row's upper one, so y = 134 - sy shows row
    // sy and y = 37 shows row 96 too.
    {"At180", std::string(90, 'L'),
     [](int x, int y) { return y == 37 ? within(149 - x, 96) : within(149 - x, 134 - y); }},
    // Three quarters: the top source row on the right, at x = 133; column sx
    // on y = 20 + sx, whose lower copy the next column overwrites, so
    // y = 150 shows column 129 twice.
    {"At270", std::string(135, 'L'),
     [](int x, int y) { return y == 150 ? within(129, 133 - x) : within(y - 20, 133 - x); }},
};

Raster expectedRender(const Footprint &shows)
{
    const QImage source = testsupport::builtInImage();
    Raster view(173, 173, raster::Black);
    for (int y = 0; y < 173; ++y)
        for (int x = 0; x < 173; ++x)
            if (const std::optional<QPoint> from = shows(x, y))
                view.setPixel(x, y, testsupport::colourAt(source, from->x(), from->y()));
    return view;
}

using RenderTest = testsupport::MainWindowFixture;

class QuarterTurnRenderTest : public RenderTest, public ::testing::WithParamInterface<RenderedQuarterTurn>
{
};

TEST_P(QuarterTurnRenderTest, DrawsEverySourcePixelAtItsTurnedPlace)
{
    clickSequence(GetParam().clicks);
    clickRender();
    const Raster expected = expectedRender(GetParam().shows);
    EXPECT_EQ(view(), expected) << testsupport::describeDifferences(view(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, QuarterTurnRenderTest, ::testing::ValuesIn(RenderedQuarterTurns),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RenderTest, At0FillsColumns20To149AndRows36To133)
{
    clickRender();
    QRect filled;
    for (int y = 0; y < 173; ++y)
        for (int x = 0; x < 173; ++x)
            if (view().pixel(x, y) != raster::Black)
                filled |= QRect(x, y, 1, 1);
    EXPECT_EQ(filled, QRect(QPoint(20, 36), QPoint(149, 133)));
}

TEST_F(RenderTest, A172ViewPutsTwoSourceColumnsOnEveryOtherViewColumn)
{
    // At 0 in a 172 view the x positions fall exactly halfway and go to the
    // even neighbour: source columns 2k and 2k + 1 both land on view column
    // 20 + 2k, the later one winning, and the columns between stay black.
    controls().view.setWidth(172);
    controls().view.setHeight(172);
    clickRender();

    const QImage source = testsupport::builtInImage();
    std::vector<int> reached;
    for (int x = 0; x < 172; ++x) {
        std::vector<raster::Colour> shown;
        for (int y = 0; y < 172; ++y)
            if (view().pixel(x, y) != raster::Black)
                shown.push_back(view().pixel(x, y));
        if (shown.empty())
            continue;
        reached.push_back(x);
        const int sourceColumn = x - 20 + 1;
        for (const raster::Colour colour : shown) {
            bool inColumn = false;
            for (int sy = 0; sy <= 96 && !inColumn; ++sy)
                inColumn = testsupport::colourAt(source, sourceColumn, sy) == colour;
            EXPECT_TRUE(inColumn) << "view column " << x << " shows a colour not in source column " << sourceColumn;
        }
    }
    std::vector<int> everyOther;
    for (int x = 20; x <= 148; x += 2)
        everyOther.push_back(x);
    EXPECT_EQ(reached, everyOther);
    EXPECT_EQ(reached.size(), 65u);
}

TEST_F(RenderTest, At30EveryPixelComesFromTheSourceNearItsTurnedPlace)
{
    clickSequence(std::string(15, 'L'));
    clickRender();

    // Inverse of the turn: a view offset from the centre back to the
    // source's row offset r and column offset i, and so to (sx, sy).
    const QImage source = testsupport::builtInImage();
    const double a = 30 * 3.14159265358979323846 / 180;
    const auto sourceNear = [&](double x, double y, raster::Colour colour) {
        const double dx = x - 84.5, dy = y - 84.5;
        const double r = -(dx * std::sin(a) + dy * std::cos(a));
        const double i = -dx * std::cos(a) + dy * std::sin(a);
        const double sx = 64.5 - i, sy = 48.5 - r;
        for (int ty = int(std::floor(sy - 1.5)); ty <= int(std::ceil(sy + 1.5)); ++ty)
            for (int tx = int(std::floor(sx - 1.5)); tx <= int(std::ceil(sx + 1.5)); ++tx)
                if (within(tx, ty) && std::hypot(tx - sx, ty - sy) <= 1.5 &&
                    testsupport::colourAt(source, tx, ty) == colour)
                    return true;
        return false;
    };

    int drawn = 0;
    for (int y = 0; y < 173; ++y)
        for (int x = 0; x < 173; ++x) {
            const raster::Colour colour = view().pixel(x, y);
            if (colour == raster::Black)
                continue;
            ++drawn;
            // The pixel itself or, as a lower copy, the one above it.
            EXPECT_TRUE(sourceNear(x, y, colour) || sourceNear(x, y - 1, colour)) << x << "," << y;
        }
    // 130 x 97 source pixels, turned: holes are few, overlaps many.
    EXPECT_GT(drawn, 130 * 97 * 9 / 10);
}

TEST_F(RenderTest, RepeatedRendersGiveTheSamePixels)
{
    clickSequence("LLLLLLL");
    clickRender();
    const Raster first = view();
    clickRender();
    EXPECT_EQ(view(), first);
}

TEST_F(RenderTest, LeavesNoOutlineAndTheReadoutAsItWas)
{
    clickSequence("RL"); // an outline at 0 is on the view
    clickRender();
    EXPECT_EQ(view(), expectedRender(RenderedQuarterTurns[0].shows));
    EXPECT_FALSE(state().outlineOnView);
    EXPECT_EQ(readout(), "   0 Degrees");
    EXPECT_FALSE(controls().view.AutoRedraw());
    EXPECT_EQ(controls().view.drawMode(), raster::DrawMode::CopyPen);
}

TEST_F(RenderTest, FirstClickAfterARenderDrawsOverItAndErasesNothing)
{
    clickRender();
    const Raster rendered = view();
    clickTurnLeft();

    EXPECT_EQ(view(), testsupport::withInverted(rendered, outlinePixelsAt(2)));
    EXPECT_TRUE(state().outlineOnView);
}

TEST_F(RenderTest, SystemRepaintAfterARenderShowsBlack)
{
    clickSequence("L");
    clickRender();
    clickTurnLeft(); // an outline drawn straight to the screen as well
    // The window resized: Qt paints it afresh.
    QWidget *form = window.form().widget();
    form->resize(form->size() + QSize(40, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(view(), Raster(173, 173, raster::Black));
}

// Watches the buttons and the view: each time a button is hidden or shown,
// records what the view showed by then, and each time the view is painted,
// whether the buttons were hidden (their Visible and their widgets) or
// shown, once for a run of paints alike.
class ButtonWatcher : public QObject
{
public:
    ButtonWatcher(const window::MainWindowControls &controls, Raster before, Raster rendered)
        : m_controls(controls)
        , m_before(std::move(before))
        , m_rendered(std::move(rendered))
    {
        for (const platform::CommandButton *button : buttons())
            button->widget()->installEventFilter(this);
        controls.view.widget()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Show) {
            const char *name = watched == m_controls.renderButton.widget() ? "Ren"
                               : watched == m_controls.turnLeftButton.widget() ? "L"
                                                                    : "R";
            const Raster &shown = m_controls.view.shown().raster();
            const char *view = shown == m_before ? "start-up view" : shown == m_rendered ? "rendered" : "part drawn";
            add(std::string(event->type() == QEvent::Hide ? "hide " : "show ") + name + " over " + view);
        } else if (event->type() == QEvent::Paint && watched == m_controls.view.widget()) {
            const auto hidden = [](const platform::CommandButton *button) {
                return !button->Visible() && button->widget()->isHidden();
            };
            const auto shown = [](const platform::CommandButton *button) {
                return button->Visible() && !button->widget()->isHidden();
            };
            const auto watched = buttons();
            const auto all = [&](auto test) { return std::all_of(watched.begin(), watched.end(), test); };
            add(all(hidden) ? "paint, buttons hidden" : all(shown) ? "paint, buttons shown" : "paint, buttons mixed");
        }
        return false;
    }

    std::string log;

private:
    std::array<const platform::CommandButton *, 3> buttons() const
    {
        return {&m_controls.renderButton, &m_controls.turnLeftButton, &m_controls.turnRightButton};
    }

    void add(const std::string &entry)
    {
        if (entry != m_last)
            log += entry + "; ";
        m_last = entry;
    }

    const window::MainWindowControls &m_controls;
    const Raster m_before;
    const Raster m_rendered;
    std::string m_last;
};

// A render shorter than a frame presents nothing while it draws, so its
// buttons' widgets are never hidden: the view is next painted with the
// render and the buttons shown.
TEST_F(RenderTest, ButtonsAreNotHiddenAndShownForAFrameNeverPresented)
{
    ButtonWatcher watcher(controls(), testsupport::expectedStartupView(), expectedRender(RenderedQuarterTurns[0].shows));
    controls().renderButton.click();
    EXPECT_EQ(watcher.log, "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watcher.log.empty(); }, 1000)) << "the view was never painted";
    EXPECT_EQ(watcher.log, "paint, buttons shown; ");
    EXPECT_EQ(view(), expectedRender(RenderedQuarterTurns[0].shows));
}

// A picture large enough to be drawn in strips on the workers, its progress
// presented as it goes: every frame presented while it draws shows the
// buttons hidden, Visible and widget alike, and they are hidden in the
// order Ren, R, L and shown again in the order Ren, L, R once every pixel
// is what the writes made one after another give. A system repaint
// afterwards still loses it all.
TEST(ThreadedRenderTest, ALargePictureLooksAsOneWriteAfterAnotherWithTheButtonsHiddenMeanwhile)
{
    Raster picture(720, 540);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, raster::rgb(std::uint8_t(x * 3), std::uint8_t(y * 5), std::uint8_t(x ^ y)));
    window::MainWindow window(std::move(picture), window::SourceBox::FitsPicture);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.form().widget()));
    QCoreApplication::processEvents();
    window.setAngle(30);
    const platform::PictureBox &view = window.controls().view;
    auto *shower = dynamic_cast<platform::PictureBoxWidget *>(view.widget());
    ASSERT_NE(shower, nullptr);
    shower->setPresentInterval(std::chrono::milliseconds(0));

    drawing::ViewState turned = window.state();
    const QSize viewSize(view.ScaleWidth(), view.ScaleHeight());
    drawing::computeTurnGeometry(turned, viewSize);
    const Raster expected = testsupport::renderOneWriteAfterAnother(turned, window.controls().sourceBox, viewSize);
    ButtonWatcher watcher(window.controls(), view.shown().raster(), expected);
    QTest::mouseClick(window.controls().renderButton.widget(), Qt::LeftButton);

    // The press itself repaints the view beneath the button first.
    const std::string hiddenWhileItDraws = "hide Ren over part drawn; hide R over part drawn; hide L over part drawn; "
                                           "paint, buttons hidden; "
                                           "show Ren over rendered; show L over rendered; show R over rendered; ";
    EXPECT_TRUE(watcher.log == hiddenWhileItDraws || watcher.log == "paint, buttons shown; " + hiddenWhileItDraws)
        << watcher.log;
    EXPECT_EQ(view.shown().raster(), expected) << testsupport::describeDifferences(view.shown().raster(), expected);
    for (const platform::CommandButton *button : {&window.controls().renderButton, &window.controls().turnLeftButton,
                                                  &window.controls().turnRightButton})
        EXPECT_TRUE(button->Visible() && button->widget()->isVisible());

    QWidget *form = window.form().widget();
    form->resize(form->size() + QSize(40, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.shown().raster(), Raster(view.ScaleWidth(), view.ScaleHeight(), raster::Black));
}

TEST_F(RenderTest, LeavesTheClipboardAsItWas)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    auto *kept = new QMimeData;
    kept->setText(QStringLiteral("what the user copied"));
    kept->setData(QStringLiteral("application/x-kelvane-test"), QByteArray("\x01\x02\x03", 3));
    clipboard->setMimeData(kept);

    clickRender();
    clickRender();

    const QMimeData *now = clipboard->mimeData();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->text(), QStringLiteral("what the user copied"));
    EXPECT_EQ(now->data(QStringLiteral("application/x-kelvane-test")), QByteArray("\x01\x02\x03", 3));
}

} // namespace
