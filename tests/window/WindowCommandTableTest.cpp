// The window's menu, keys and button descriptions are made from its command
// table; these tests take each row of the table and look for it in a real
// window by another way: its keys pressed as a user presses them, the menu
// opened by a right click, the tooltips and accessible names on the
// controls.

#include "support/ShownSession.h"

#include "window/WindowCommandTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using testsupport::ShownSession;
using window::WindowCommandRow;
using window::WindowCommandTable;

QString traceOf(const WindowCommandRow &row, const QKeySequence &key = {})
{
    return row.menuText + QStringLiteral(" ") + key.toString(QKeySequence::NativeText);
}

// Every key of every command, pressed in a window of its own, runs that
// command and no other: a key that two commands claimed would run neither.
TEST(WindowCommandTableTest, EveryKeyRunsItsCommandAndNoOther)
{
    const WindowCommandTable table;
    for (const WindowCommandRow &row : table.rows()) {
        for (const QKeySequence &key : row.keys) {
            SCOPED_TRACE(traceOf(row, key).toStdString());
            ASSERT_EQ(key.count(), 1) << "a key of several strokes";
            // A picture for Paste to take.
            testsupport::putOnClipboard(QStringLiteral("image/png"),
                                        testsupport::pngOf(testsupport::patterned(40, 30)));
            ShownSession shown;
            ASSERT_TRUE(shown.ready());
            const testsupport::DialogCanceller canceller;
            std::vector<std::string> ran;
            QObject watch;
            for (QAction *action : shown.window()->actions())
                QObject::connect(action, &QAction::triggered, &watch,
                                 [&ran, text = action->text().toStdString()] { ran.push_back(text); });
            shown.press(key);
            EXPECT_EQ(ran, std::vector<std::string>{row.menuText.toStdString()});
        }
    }
}

// The context menu holds each command of the table once, and nothing else;
// no two of its items share a key, and none takes a key the window needs
// for something else.
TEST(WindowCommandTableTest, TheMenuHoldsEachCommandOnceAndNoTwoShareAKey)
{
    ShownSession shown;
    ASSERT_TRUE(shown.ready());
    QMenu *menu = shown.openMenuByRightClick();
    ASSERT_NE(menu, nullptr);
    std::map<QString, int> items;
    std::map<QString, QString> commandOfKey{
        {QKeySequence(Qt::SHIFT | Qt::Key_F10).toString(), QStringLiteral("the menu")},
        {QKeySequence(Qt::Key_Tab).toString(), QStringLiteral("the focus")},
        {QKeySequence(Qt::SHIFT | Qt::Key_Backtab).toString(), QStringLiteral("the focus")},
    };
    for (const QAction *item : menu->actions()) {
        if (item->isSeparator())
            continue;
        ++items[item->text()];
        for (const QKeySequence &key : item->shortcuts()) {
            const auto [taken, isNew] = commandOfKey.emplace(key.toString(), item->text());
            EXPECT_TRUE(isNew) << key.toString().toStdString() << " runs both " << taken->second.toStdString()
                               << " and " << item->text().toStdString();
        }
    }
    menu->close();

    const WindowCommandTable table;
    std::map<QString, int> rows;
    for (const WindowCommandRow &row : table.rows())
        ++rows[row.menuText];
    EXPECT_EQ(items, rows);
    for (const auto &[text, count] : rows)
        EXPECT_EQ(count, 1) << text.toStdString() << " is in the table more than once";
}

// What the table says a command does is on a control of the window, with
// its key; a command that names a button is that button's accessible name,
// and its tooltip begins with what the command does.
TEST(WindowCommandTableTest, EveryToolTipInTheTableIsOnAControl)
{
    ShownSession shown;
    ASSERT_TRUE(shown.ready());
    const WindowCommandTable table;
    const QList<QWidget *> widgets = shown.window()->findChildren<QWidget *>();
    for (const WindowCommandRow &row : table.rows()) {
        SCOPED_TRACE(traceOf(row).toStdString());
        const QString toolTip = row.toolTip.isEmpty() ? QString() : table.toolTip(row.command);
        if (!toolTip.isEmpty()) {
            EXPECT_FALSE(row.keys.isEmpty()) << "a tooltip that names no key";
            EXPECT_TRUE(toolTip.contains(table.keyName(row.command))) << toolTip.toStdString();
            EXPECT_TRUE(std::any_of(widgets.begin(), widgets.end(),
                                    [&](const QWidget *widget) { return widget->toolTip().contains(toolTip); }))
                << "no control says " << toolTip.toStdString();
        }
        if (row.buttonName.isEmpty())
            continue;
        QList<const QAbstractButton *> named;
        for (const QWidget *widget : widgets)
            if (widget->accessibleName() == row.buttonName)
                if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
                    named << button;
        ASSERT_EQ(named.size(), 1) << "buttons named " << row.buttonName.toStdString();
        EXPECT_TRUE(named.front()->toolTip().startsWith(toolTip)) << named.front()->toolTip().toStdString();
        EXPECT_EQ(named.front()->accessibleDescription(), named.front()->toolTip());
    }
}

} // namespace
