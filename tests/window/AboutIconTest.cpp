/*
 * Opens the About box from its menu action, takes the icon out of it and compares it pixel by
 * pixel with the icon file drawn at the same size.
 */
#include "support/WindowTitles.h"
#include "support/ShownSession.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The About box shows the program's icon, the very picture the package
// installs for its desktop entry.
TEST(AboutIconTest, TheAboutBoxShowsTheProgramsIcon)
{
    testsupport::ShownSession shown;
    ASSERT_TRUE(shown.ready());
    QImage shownIcon;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible()) {
            shownIcon = box->iconPixmap().toImage();
            box->close();
        }
    });
    // The poll has to run before the trigger: the icon is checked straight after it, so the box
    // must be read and closed while the trigger is still running.
    poll.start(10);
    shown.action(testsupport::aboutTitle())->trigger();

    ASSERT_FALSE(shownIcon.isNull()) << "the About box shows no icon";
    const QImage installed = QIcon(QStringLiteral(KELVANE_ICON_FILE)).pixmap(shownIcon.size()).toImage();
    ASSERT_FALSE(installed.isNull());
    // Images of different formats compare unequal even when they look alike, so both are brought
    // to one.
    EXPECT_EQ(shownIcon.convertToFormat(QImage::Format_ARGB32), installed.convertToFormat(QImage::Format_ARGB32));
}

} // namespace
