/*
 * Drives a shown window as a user would and checks what each command leaves behind. One half takes
 * the rows of a command table and runs each in fresh windows by menu, by key and not at all, then
 * compares snapshots of angle, pixels, sizes, dialogs and clipboard. The other half gives each
 * test one shown window and checks the menu's contents, tooltips, focus order, About text, titles
 * and pixels. The clipboard belongs to the whole process, not to a window, so it is refilled
 * before each snapshot run.
 */
#include "support/WindowTitles.h"
#include "support/ExpectedView.h"
#include "support/ShownSession.h"

#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

using testsupport::clipboardPng;
using testsupport::ShownSession;

void putOnClipboard(const QImage &image)
{
    // The qualification is needed: an unqualified call would find this one-argument function first
    // and not compile.
    testsupport::putOnClipboard(QStringLiteral("image/png"), testsupport::pngOf(image));
}

// What a command may change, read from the window and the clipboard.
struct Effect
{
    std::int64_t angle = 0;
    bool outlineOnView = false;
    // One pixel until observe() fills it; run() returns such an unobserved Effect after it has
    // recorded a failure.
    raster::Raster view{1, 1};
    QSize source;
    // How large the view is shown.
    QSize shownView;
    bool windowShown = true;
    // Titles of the dialogs that came up. A command whose dialog is cancelled may change nothing
    // else, so this is what tells it from no command at all.
    QStringList dialogs;
    // run() starts from a known picture here, so a command that copies shows up as different
    // bytes.
    QByteArray clipboard;

    // Compares member by member, so a new field takes part in equality by itself; PrintTo has to
    // be extended by hand.
    bool operator==(const Effect &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Effect.
// The view is reduced to a checksum read in one stretch from row 0, which relies on rows lying end
// to end at 4 bytes a pixel: a view of 173 x 173 gives 119716 bytes. The checksum has 16 bits and
// is for reading only; equality compares the pixels themselves.
void PrintTo(const Effect &effect, std::ostream *out)
{
    *out << "angle " << effect.angle << ", outline " << effect.outlineOnView << ", source "
         << effect.source.width() << "x" << effect.source.height() << ", view shown " << effect.shownView.width() << "x"
         << effect.shownView.height() << ", " << (effect.windowShown ? "shown" : "closed")
         << ", dialogs [" << effect.dialogs.join(QStringLiteral(", ")).toStdString() << "], clipboard "
         << effect.clipboard.size() << " bytes, view checksum " << qChecksum(QByteArrayView(
                reinterpret_cast<const char *>(effect.view.row(0)), effect.view.width() * effect.view.height() * 4));
}

// The dialog titles come from the caller, because the canceller that collected them lives there
// and not in the session.
Effect observe(ShownSession &shown, const QStringList &dialogs)
{
    const window::MainWindow &window = shown.session.window();
    // The values follow the order in which Effect declares its members. The raster is held by
    // value, since the Effect is still compared after run() has destroyed the window it came from.
    return Effect{window.state().angle,
                  window.state().outlineOnView,
                  window.controls().view.shown().raster(),
                  QSize(window.controls().sourceBox.ScaleWidth(), window.controls().sourceBox.ScaleHeight()),
                  window.controls().view.widget()->size(),
                  window.form().widget()->isVisible(),
                  dialogs,
                  clipboardPng()};
}

// Nothing is the control run: the same window and clipboard, but no command, so its Effect is the
// baseline for "did something".
enum class Route { Menu, Key, Nothing };

struct CommandRow
{
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char *name;
    // Must equal the action's text exactly, as the item is looked up by it. For a row without a
    // key it is also the title expected on the dialog.
    QString menuText;
    // The key that does the same; none for a command found only in the menu.
    std::optional<QKeySequence> key;
    // Whether the menu shows this key beside the command.
    bool shownInMenu = true;
};

void PrintTo(const CommandRow &row, std::ostream *out)
{
    *out << row.name;
}

// A second key for the same command gets a row of its own with shownInMenu false, as Enter does
// beside Return for "Render". Each row with a key must change something in a fresh window holding
// the built-in picture, or MenuItemDoesWhatItsKeyDoes fails.
const CommandRow Commands[] = {
    {"TurnLeft", QStringLiteral("Turn left"), QKeySequence(Qt::Key_Left)},
    {"TurnRight", QStringLiteral("Turn right"), QKeySequence(Qt::Key_Right)},
    {"QuarterTurnLeft", QStringLiteral("Turn left 90°"), QKeySequence(Qt::CTRL | Qt::Key_Left)},
    {"QuarterTurnRight", QStringLiteral("Turn right 90°"), QKeySequence(Qt::CTRL | Qt::Key_Right)},
    {"TurnTo", QStringLiteral("Turn to…"), QKeySequence(Qt::CTRL | Qt::Key_T)},
    {"RenderWithReturn", QStringLiteral("Render"), QKeySequence(Qt::Key_Return)},
    {"RenderWithEnter", QStringLiteral("Render"), QKeySequence(Qt::KeypadModifier | Qt::Key_Enter), false},
    {"Open", QStringLiteral("Open…"), QKeySequence(Qt::CTRL | Qt::Key_O)},
    {"SaveViewAs", QStringLiteral("Save view as…"), QKeySequence(Qt::CTRL | Qt::Key_S)},
    {"CopyView", QStringLiteral("Copy view"), QKeySequence(Qt::CTRL | Qt::Key_C)},
    {"PastePicture", QStringLiteral("Paste picture"), QKeySequence(Qt::CTRL | Qt::Key_V)},
    // Qt's standard keys for copy and paste beside Ctrl+C and Ctrl+V.
    {"CopyViewWithCtrlInsert", QStringLiteral("Copy view"), QKeySequence(Qt::CTRL | Qt::Key_Insert), false},
    {"PastePictureWithShiftInsert", QStringLiteral("Paste picture"), QKeySequence(Qt::SHIFT | Qt::Key_Insert), false},
    // The built-in picture is at actual size, so zooming in or to fit has
    // nothing to do; zooming out has.
    {"ZoomOut", QStringLiteral("Zoom out"), QKeySequence(Qt::CTRL | Qt::Key_Minus)},
    {"About", testsupport::aboutTitle(), std::nullopt},
    {"QuitWithCtrlQ", QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q)},
    {"QuitWithCtrlW", QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_W), false},
};

// Runs the row's command in a fresh window by `route`, with a picture of
// 40 x 30 on the clipboard, and returns what it did.
Effect run(const CommandRow &row, Route route)
{
    // Done on each route, Nothing included, so that a copy made by an earlier run cannot leak into
    // this one's clipboard bytes.
    putOnClipboard(testsupport::patterned(40, 30));
    ShownSession shown;
    EXPECT_TRUE(shown.ready());
    // Created before the command runs, so that it is there when a dialog opens, and kept until its
    // titles have been read for the snapshot.
    const testsupport::DialogCanceller canceller;
    if (route == Route::Menu) {
        QMenu *menu = shown.openMenuByRightClick();
        QAction *item = shown.action(row.menuText);
        if (!menu || !item) {
            ADD_FAILURE() << "no menu, or no item " << row.menuText.toStdString() << " in it";
            // The failure is already recorded, so the test fails whatever this empty Effect is
            // compared with.
            return {};
        }
        // A click at the item's place in the open menu, rather than trigger(), so the item has to
        // be reachable and enabled as it is for a user.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // The event loop turns before the wait below, because qWaitFor returns at once if its
        // condition already holds; an opening that starts from a queued event would be missed.
        QTest::qWait(1);
        QCoreApplication::processEvents();
        // A pasted picture is decoded while the window goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.session.opening(); }, 15000));
    } else if (route == Route::Key) {
        // The row must have a key here; the test asks for this route only after checking that.
        shown.press(*row.key);
    }
    return observe(shown, canceller.titles());
}

// Holds no window itself: run() makes one for each route, so no route starts from what another
// left.
class CommandTest : public ::testing::TestWithParam<CommandRow>
{
};

// The menu item and its key, each in a window of its own, do the same, and
// that is something.
TEST_P(CommandTest, MenuItemDoesWhatItsKeyDoes)
{
    const CommandRow &row = GetParam();
    const Effect fromMenu = run(row, Route::Menu);
    // Starts as the effect of doing nothing, and is then replaced or adjusted depending on whether
    // the row has a key.
    Effect expected = run(row, Route::Nothing);
    if (row.key) {
        // Without this, a menu item and a key that both did nothing would agree and pass.
        EXPECT_NE(fromMenu, expected) << "the command did nothing";
        expected = run(row, Route::Key);
    } else {
        // With no key to compare against, the command may only open one dialog titled like its
        // menu item. For "About" the angle, view, sizes and clipboard must equal those of the
        // untouched window.
        expected.dialogs = QStringList{row.menuText};
    }
    EXPECT_EQ(fromMenu, expected);
}

TEST_P(CommandTest, MenuShowsTheKey)
{
    const CommandRow &row = GetParam();
    ShownSession shown;
    ASSERT_TRUE(shown.ready());
    const QAction *item = shown.action(row.menuText);
    ASSERT_NE(item, nullptr);
    // Qt can leave shortcuts out of context menus even when the action has one, so this is checked
    // apart from the shortcut itself.
    EXPECT_TRUE(item->isShortcutVisibleInContextMenu());
    if (!row.key) {
        EXPECT_TRUE(item->shortcut().isEmpty());
    } else if (row.shownInMenu) {
        // shortcut() gives only the first of an action's keys, which is why rows for further keys,
        // such as Ctrl+Insert, skip this comparison.
        EXPECT_EQ(item->shortcut(), *row.key) << item->shortcut().toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CommandTest, ::testing::ValuesIn(Commands),
                         [](const auto &info) { return std::string(info.param.name); });

class WindowCommandsTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running against a window that never became
    // ready.
    void SetUp() override { ASSERT_TRUE(shown.ready()); }
    const window::MainWindowControls &controls() { return shown.controls(); }

    ShownSession shown;
};

// A right click, the Menu key (Qt's X11 platform turns it into a keyboard
// context menu event for the focused control) and Shift+F10.
TEST_F(WindowCommandsTest, EachWayOpensTheMenuWithEveryCommand)
{
    // The exact order, with "-" for a separator. A command added to the menu must be added here at
    // its place, even if it has no row in Commands.
    const QStringList expected{QStringLiteral("Turn left"),     QStringLiteral("Turn right"),
                               QStringLiteral("Turn left 90°"), QStringLiteral("Turn right 90°"),
                               QStringLiteral("Turn to…"),      QStringLiteral("Render"),        QStringLiteral("-"),
                               QStringLiteral("Open…"),         QStringLiteral("Save view as…"),
                               QStringLiteral("Next picture"),  QStringLiteral("Previous picture"),
                               QStringLiteral("Recent pictures"), QStringLiteral("Stop opening"),
                               QStringLiteral("-"),             QStringLiteral("Copy view"),
                               QStringLiteral("Paste picture"), QStringLiteral("-"),
                               QStringLiteral("Zoom in"),       QStringLiteral("Zoom out"),
                               QStringLiteral("Fit to window"), QStringLiteral("Actual size"),
                               QStringLiteral("Full screen"),
                               QStringLiteral("-"),
                               QStringLiteral("Keep the render when the window repaints"),
                               QStringLiteral("-"),             QStringLiteral("Keys and commands…"),
                               testsupport::aboutTitle(), QStringLiteral("Quit")};
    // These only describe how to open the menu; the loop below runs them one at a time. Each must
    // return with the menu still up.
    const struct
    {
        const char *way;
        std::function<void()> open;
    } ways[] = {
        {"right click", [&] { shown.openMenuByRightClick(); }},
        {"right click on the readout",
         [&] {
             // Sent to the native window at the readout's mapped position, so Qt itself picks the
             // widget under the pointer and the click travels the way a real one does.
             QWidget *readout = controls().angleReadout.widget();
             const QPoint inside = readout->mapTo(shown.window(), readout->rect().center());
             QTest::mouseClick(shown.window()->windowHandle(), Qt::RightButton, {}, inside);
         }},
        {"Menu key",
         [&] {
             QWidget *focused = QApplication::focusWidget();
             // Leaves only this lambda; the check for an open menu in the loop then stops the
             // test.
             ASSERT_NE(focused, nullptr);
             QContextMenuEvent event(QContextMenuEvent::Keyboard, focused->rect().center(),
                                     focused->mapToGlobal(focused->rect().center()));
             QApplication::sendEvent(focused, &event);
         }},
        {"Shift+F10", [&] { QTest::keyClick(shown.window(), Qt::Key_F10, Qt::ShiftModifier); }},
    };
    for (const auto &way : ways) {
        way.open();
        const auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << way.way;
        EXPECT_EQ(testsupport::menuTexts(*menu), expected) << way.way;
        // Otherwise the next way would find this menu still open and pass without opening one.
        QApplication::activePopupWidget()->close();
    }
}

TEST_F(WindowCommandsTest, TooltipsSayWhatEachControlDoesAndNameItsKey)
{
    // Takes the key from the action in its native spelling, so the tooltips are held to the keys
    // in force and not to a second list. A missing action or key gives an empty string.
    const auto keyOf = [&](const QString &command) {
        const QAction *item = shown.action(command);
        return item ? item->shortcut().toString(QKeySequence::NativeText) : QString();
    };
    const struct
    {
        const platform::Control &control;
        QString says;
        QStringList keys;
    } table[] = {
        {controls().turnLeftButton, QStringLiteral("counter-clockwise"),
         {keyOf(QStringLiteral("Turn left")), keyOf(QStringLiteral("Turn left 90°"))}},
        {controls().turnRightButton, QStringLiteral("clockwise"),
         {keyOf(QStringLiteral("Turn right")), keyOf(QStringLiteral("Turn right 90°"))}},
        {controls().renderButton, QStringLiteral("Draw the picture"), {keyOf(QStringLiteral("Render"))}},
        {controls().angleReadout, QStringLiteral("angle"),
         {keyOf(QStringLiteral("Turn left")), keyOf(QStringLiteral("Turn right")), keyOf(QStringLiteral("Turn to…"))}},
        {controls().sourceBox, QStringLiteral("picture"), {keyOf(QStringLiteral("Open…")), keyOf(QStringLiteral("Paste picture"))}},
    };
    for (const auto &row : table) {
        const QString tip = row.control.widget()->toolTip();
        EXPECT_TRUE(tip.contains(row.says)) << tip.toStdString();
        for (const QString &key : row.keys) {
            // Every string contains the empty one, so a command that lost its key would otherwise
            // pass the next check.
            ASSERT_FALSE(key.isEmpty());
            EXPECT_TRUE(tip.contains(key)) << tip.toStdString() << " does not name " << key.toStdString();
        }
        // Qt shows it when the pointer rests on the control.
        QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), row.control.widget()->mapToGlobal(QPoint(2, 2)));
        // Sent directly, so the test need not wait out the hover delay.
        QApplication::sendEvent(row.control.widget(), &hover);
        EXPECT_TRUE(QToolTip::isVisible());
        // Visibility alone could come from the tooltip of the previous row; the text ties it to
        // this control.
        EXPECT_EQ(QToolTip::text(), tip);
        QToolTip::hideText();
    }
    EXPECT_EQ(controls().view.widget()->toolTip(), QString()) << "a tooltip would cover the picture";
}

// Tab and Shift+Tab go through the buttons left to right and back; the
// focus starts on "Ren", as it always has.
TEST_F(WindowCommandsTest, FocusStartsOnRenAndTabGoesLeftToRight)
{
    QWidget *L = controls().turnLeftButton.widget();
    QWidget *renderButton = controls().renderButton.widget();
    QWidget *R = controls().turnRightButton.widget();
    EXPECT_EQ(QApplication::focusWidget(), renderButton);
    // Presses Tab on whichever widget has the focus at that moment and notes where it lands. Three
    // presses go once round the three buttons, so the second call starts from "Ren" like the
    // first.
    const auto focusAfter = [&](Qt::KeyboardModifiers modifiers) {
        std::vector<QWidget *> visited;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            visited.push_back(QApplication::focusWidget());
        }
        return visited;
    };
    // From "Ren" the next button is the right one; the focus then wraps to the left one and
    // returns. Backwards it wraps the other way.
    EXPECT_EQ(focusAfter(Qt::NoModifier), (std::vector<QWidget *>{R, L, renderButton}));
    EXPECT_EQ(focusAfter(Qt::ShiftModifier), (std::vector<QWidget *>{L, R, renderButton}));
}

TEST_F(WindowCommandsTest, AboutNamesTheProgramItsLicenceThePhotographAndQt)
{
    const testsupport::DialogCanceller canceller;
    shown.action(testsupport::aboutTitle())->trigger();
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(canceller.messages().size(), 1);
    const QString text = canceller.messages().front();
    // The program's version is joined to the literal at compile time, so the macro must be a
    // string literal. qVersion() is the version of the Qt library running, not of the headers
    // compiled against.
    for (const QString &part : {testsupport::programTitle() + QStringLiteral(" " KELVANE_VERSION), QStringLiteral("Licence: MIT"),
                                QStringLiteral("chelsea.png"), QStringLiteral("scikit-image"),
                                QStringLiteral("CC0"), QStringLiteral("Stefan van der Walt"),
                                QStringLiteral("Qt ") + QString::fromLatin1(qVersion())})
        EXPECT_TRUE(text.contains(part)) << "no " << part.toStdString() << " in " << text.toStdString();
}

// The title names what the window shows: nothing more for the built-in
// picture, the file's name (Qt adds the program's name on a desktop) or a
// pasted picture.
TEST_F(WindowCommandsTest, TitleNamesTheOpenedFile)
{
    // Read from the native window, which carries the title given to the window system, including
    // one Qt derives from the file path.
    const auto title = [&] { return shown.window()->windowHandle()->title(); };
    EXPECT_EQ(title(), testsupport::programTitle());
    EXPECT_EQ(shown.window()->windowFilePath(), QString());

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cat.png"));
    ASSERT_TRUE(testsupport::patterned(20, 10).save(path));
    ASSERT_TRUE(shown.session.open(path));
    EXPECT_EQ(shown.window()->windowFilePath(), path);
    EXPECT_EQ(title(), QStringLiteral("cat.png"));

    // Pasting after opening a file matters: the path set by the opening has to be cleared, or the
    // title would go on naming cat.png.
    putOnClipboard(testsupport::patterned(20, 10));
    ASSERT_TRUE(shown.session.paste());
    EXPECT_EQ(shown.window()->windowFilePath(), QString());
    EXPECT_EQ(title(), QStringLiteral("Pasted picture"));
}

// A tooltip and the menu closing over what a render drew straight to the
// screen repaint it from what the window holds: no pixel changes.
TEST_F(WindowCommandsTest, TooltipAndMenuOverARenderedViewChangeNoPixel)
{
    // Fifteen steps of 2 degrees reach 30, Return renders there, and one more step to 32 puts an
    // outline over the render.
    for (int i = 0; i < 15; ++i)
        shown.press(QKeySequence(Qt::Key_Left));
    shown.press(QKeySequence(Qt::Key_Return));
    shown.press(QKeySequence(Qt::Key_Left));
    // If the keys had not arrived, the comparisons below would hold for a view with no render on
    // it and prove nothing.
    ASSERT_FALSE(controls().view.AutoRedraw()) << "no render happened";
    QWidget *view = controls().view.widget();
    // Two records of the view: the pixels the control holds, and what its widget paints when asked
    // to draw itself.
    const raster::Raster before = controls().view.shown().raster();
    const QImage shownBefore = view->grab().toImage();

    QWidget *L = controls().turnLeftButton.widget();
    QHelpEvent hover(QEvent::ToolTip, QPoint(8, 8), L->mapToGlobal(QPoint(8, 8)));
    QApplication::sendEvent(L, &hover);
    ASSERT_TRUE(QToolTip::isVisible());
    QToolTip::hideText();
    // Gives the event loop time to take the tooltip away and repaint what lay under it.
    QTest::qWait(50);

    QMenu *menu = shown.openMenuByRightClick();
    ASSERT_NE(menu, nullptr);
    // Escape closes the menu without running a command, so any changed pixel comes from the
    // repaint.
    QTest::keyClick(menu, Qt::Key_Escape);
    QTest::qWait(50);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);

    EXPECT_EQ(controls().view.shown().raster(), before)
        << testsupport::describeDifferences(controls().view.shown().raster(), before);
    EXPECT_EQ(view->grab().toImage(), shownBefore);
}

// What the window looks like at start-up is a bare MainWindow's, never shown
// with menus, tooltips or accessible names.
TEST_F(WindowCommandsTest, StartupPixelsAreThoseOfABareWindow)
{
    // Grabbed before the bare window is activated, while this one still has the focus.
    const QImage withCommands = shown.window()->grab().toImage();
    window::MainWindow bare(window::builtInPicture());
    bare.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bare.form().widget()));
    // Active and inactive windows can paint the focused button differently, so the bare one must
    // be active too before it is grabbed.
    bare.form().widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(bare.form().widget()));
    EXPECT_EQ(withCommands, bare.form().widget()->grab().toImage());
}

} // namespace
