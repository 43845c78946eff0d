// The Recent menu lists the last ten pictures opened, the newest first and
// each once, kept from one run to the next; a file that is gone is left out,
// and an item opens its picture as Ctrl+O would.
#include "support/FolderFiles.h"
#include "support/ShownSession.h"
#include "support/TemporarySettings.h"

#include "platform/PictureBox.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using testsupport::ShownSession;

class RecentPicturesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(shown->ready()); }

    // Writes a picture for each name; the paths.
    QStringList writePictures(const QStringList &names)
    {
        QStringList paths;
        for (const QString &name : names)
            paths << testsupport::writeFile(folder, name, testsupport::pngOf(testsupport::patterned(20, 10)));
        return paths;
    }

    // The Recent submenu of a right click's menu, opened as a user opens it.
    QMenu *openRecentMenu()
    {
        QMenu *menu = shown->openMenuByRightClick();
        if (!menu)
            return nullptr;
        QAction *item = testsupport::menuItem(*menu, QStringLiteral("Recent pictures"));
        if (!item || !item->menu())
            return nullptr;
        menu->setActiveAction(item);
        item->menu()->popup(menu->mapToGlobal(menu->actionGeometry(item).topRight()));
        return item->menu();
    }

    QStringList recentMenuTexts()
    {
        QMenu *recent = openRecentMenu();
        if (!recent)
            return {QStringLiteral("no Recent menu")};
        const QStringList texts = testsupport::menuTexts(*recent);
        closeMenus();
        return texts;
    }

    // Item `index` of the Recent submenu chosen, and the menus closed.
    void chooseRecent(int index)
    {
        QMenu *recent = openRecentMenu();
        ASSERT_NE(recent, nullptr);
        (index < 0 ? recent->actions().last() : recent->actions().at(index))->trigger();
        closeMenus();
    }

    static void closeMenus()
    {
        while (QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();
    }

    const testsupport::TemporarySettings settings;
    QTemporaryDir folder;
    std::unique_ptr<ShownSession> shown = std::make_unique<ShownSession>();
};

// Twelve opened, one of them again: the ten last, newest first, numbered;
// the one opened again only at the top.
TEST_F(RecentPicturesTest, TheLastTenOpenedNewestFirstEachOnce)
{
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("picture%1.png").arg(i);
    const QStringList paths = writePictures(names);
    EXPECT_EQ(recentMenuTexts(), QStringList{QStringLiteral("No pictures yet")});
    for (const QString &path : paths)
        ASSERT_TRUE(shown->session.open(path));
    ASSERT_TRUE(shown->session.open(paths[5]));

    // Newest first: 6, then 12 down to 4 without 6.
    const QStringList newest{names[5], names[11], names[10], names[9], names[8],
                             names[7], names[6],  names[4],  names[3], names[2]};
    QStringList expected;
    for (int i = 0; i < newest.size(); ++i)
        expected << QStringLiteral("%1 %2").arg(i + 1 < 10 ? QString::number(i + 1) : QStringLiteral("10"), newest[i]);
    expected << QStringLiteral("-") << QStringLiteral("Clear the list");
    EXPECT_EQ(recentMenuTexts(), expected);

    // Kept for the next run of the program: a new window lists the same.
    shown = std::make_unique<ShownSession>();
    ASSERT_TRUE(shown->ready());
    EXPECT_EQ(recentMenuTexts(), expected);
}

// A file deleted since is left out; choosing an item opens its picture.
TEST_F(RecentPicturesTest, AGoneFileIsLeftOutAndAnItemOpensItsPicture)
{
    const QStringList paths =
        writePictures({QStringLiteral("kept.png"), QStringLiteral("deleted.png"), QStringLiteral("last.png")});
    for (const QString &path : paths)
        ASSERT_TRUE(shown->session.open(path));
    ASSERT_TRUE(QFile::remove(paths[1]));
    EXPECT_EQ(recentMenuTexts(), (QStringList{QStringLiteral("1 last.png"), QStringLiteral("2 kept.png"),
                                              QStringLiteral("-"), QStringLiteral("Clear the list")}));

    ASSERT_NO_FATAL_FAILURE(chooseRecent(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->window()->windowFilePath() == paths[0] && !shown->session.opening(); },
                                10000));
    EXPECT_TRUE(shown->errors.isEmpty());
    EXPECT_EQ(recentMenuTexts(), (QStringList{QStringLiteral("1 kept.png"), QStringLiteral("2 last.png"),
                                              QStringLiteral("-"), QStringLiteral("Clear the list")}));

    // The last item: "Clear the list".
    ASSERT_NO_FATAL_FAILURE(chooseRecent(-1));
    EXPECT_EQ(recentMenuTexts(), QStringList{QStringLiteral("No pictures yet")});
}

// Two pictures of one name in different folders are told apart.
TEST_F(RecentPicturesTest, TwoOfOneNameShowTheirFolders)
{
    QTemporaryDir other;
    const QString here = testsupport::writeFile(folder, QStringLiteral("cat.png"), testsupport::pngOf(testsupport::patterned(20, 10)));
    const QString there = testsupport::writeFile(other, QStringLiteral("cat.png"), testsupport::pngOf(testsupport::patterned(20, 10)));
    ASSERT_TRUE(shown->session.open(here));
    ASSERT_TRUE(shown->session.open(there));
    const QStringList texts = recentMenuTexts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], QStringLiteral("1 cat.png (%1)").arg(QFileInfo(there).absolutePath()));
    EXPECT_EQ(texts[1], QStringLiteral("2 cat.png (%1)").arg(QFileInfo(here).absolutePath()));
}

} // namespace
