// F1 lists every command of the window with its keys, from the same table
// as the menu: each item of the menu a user opens is a line of the list,
// with the key the menu names for it.
#include "support/ShownSession.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::ShownSession;

QDialog *keysWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(widget);
            dialog && dialog->isVisible() && dialog->windowTitle() == QStringLiteral("Keys and commands"))
            return dialog;
    return nullptr;
}

TEST(KeysWindowTest, F1ListsEveryMenuItemWithTheKeyTheMenuNames)
{
    ShownSession shown;
    ASSERT_TRUE(shown.ready());
    shown.press(QKeySequence(Qt::Key_F1));
    QDialog *dialog = keysWindow();
    ASSERT_NE(dialog, nullptr);
    const auto *table = dialog->findChild<QTableWidget *>();
    ASSERT_NE(table, nullptr);
    std::map<QString, QString> keysOf;
    for (int row = 0; row < table->rowCount(); ++row)
        keysOf[table->item(row, 0)->text()] = table->item(row, 1)->text();
    // The window does not wait for it: the view still takes keys.
    EXPECT_FALSE(dialog->isModal());

    QMenu *menu = shown.openMenuByRightClick();
    ASSERT_NE(menu, nullptr);
    int items = 0;
    for (const QAction *item : menu->actions()) {
        if (item->isSeparator())
            continue;
        ++items;
        const QString text = testsupport::withoutMnemonic(item->text());
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(keysOf.count(text)) << "not in the list";
        const QStringList listed = keysOf[text].split(QStringLiteral(", "), Qt::SkipEmptyParts);
        EXPECT_EQ(listed.size(), item->shortcuts().size());
        if (!item->shortcut().isEmpty()) {
            EXPECT_EQ(listed.value(0), item->shortcut().toString(QKeySequence::NativeText));
        }
    }
    menu->close();
    EXPECT_EQ(items, table->rowCount());
    EXPECT_EQ(keysOf[QStringLiteral("Next picture")], QStringLiteral("PgDown"));
    EXPECT_EQ(keysOf[QStringLiteral("Keys and commands…")], QStringLiteral("F1"));

    // Asked again, the same window comes to the front.
    shown.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window()));
    shown.press(QKeySequence(Qt::Key_F1));
    EXPECT_EQ(keysWindow(), dialog);
    dialog->close();
}

} // namespace
