/*
 * Brings up a picture session that tests can drive by key, right click or action, and supplies
 * helpers for dialogs, the clipboard, menus and test images. The constructor redirects failures
 * before it shows the window, then waits for it to be exposed and active. Dialogs are handled from
 * a timer, because a modal dialog holds up the code that opened it while its own event loop still
 * runs timers.
 */
#include "ShownSession.h"

#include "platform/PictureBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace testsupport {

ShownSession::ShownSession()
    : ShownSession(window::builtInPicture(), window::SourceBox::AsDefined)
{
}

ShownSession::ShownSession(raster::Raster picture, window::SourceBox box)
    : session(std::move(picture), box)
{
    // Set before the window shows, so that a failure during showing is caught too.
    collectFailures(session, errors);
    session.show();
    // Leaving here keeps m_ready false, which ready() then reports.
    if (!QTest::qWaitForWindowExposed(window()))
        return;
    window()->activateWindow();
    m_ready = QTest::qWaitForWindowActive(window());
}

void ShownSession::press(const QKeySequence &key)
{
    // Only the first combination of the sequence is pressed.
    const QKeyCombination combination = key[0];
    QTest::keyClick(window(), combination.key(), combination.keyboardModifiers());
    // Commands that replace the window run once the key's event is done,
    // and once a picture opened or pasted has been decoded.
    QTest::qWait(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !session.opening(); }, 15000)) << "a picture still decodes";
}

QMenu *ShownSession::openMenuByRightClick()
{
    // Through the window system, as a real click comes, so that Qt makes
    // the context menu event itself.
    const QPoint onTheView = controls().view.widget()->mapTo(window(), QPoint(80, 120));
    QTest::mouseClick(window()->windowHandle(), Qt::RightButton, {}, onTheView);
    // Without an open popup, or with one that is not a menu, the cast gives null.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

QAction *ShownSession::action(const QString &text)
{
    for (QAction *candidate : window()->actions())
        if (withoutMnemonic(candidate->text()) == text)
            return candidate;
    return nullptr;
}

DialogCanceller::DialogCanceller()
    : m_poll(std::make_unique<QTimer>())
{
    auto *poll = static_cast<QTimer *>(m_poll.get());
    // The timer is the last member declared and so the first destroyed, which ends the calls
    // before the lists they fill are gone.
    QObject::connect(poll, &QTimer::timeout, poll, [this] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            m_titles << modal->windowTitle();
            for (const QAbstractButton *button : modal->findChildren<QAbstractButton *>())
                if (!button->text().isEmpty())
                    m_buttonTexts << button->text();
            if (const auto *box = qobject_cast<QMessageBox *>(modal)) {
                m_messages << box->text();
                m_informativeTexts << box->informativeText();
            }
            // Closing comes last, after the texts have been read from the dialog.
            modal->close();
        }
    });
    poll->start(10);
}

DialogCanceller::~DialogCanceller() = default;

void collectFailures(window::PictureSession &session, QStringList &failures)
{
    // The reporter keeps a reference to the list, so the list must outlive the session's use of
    // it.
    session.setErrorReporter([&failures](const window::FailureText &failure) {
        failures << failure.text + QLatin1Char(' ') + failure.informativeText;
    });
}

QImage patterned(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Red and green wrap after 256 pixels and blue mixes both coordinates: pixel (300, 10) gets
    // red 44, green 10 and blue 2130 % 256 = 82.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 3) % 256));
    return image;
}

QByteArray pngOf(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

void putOnClipboard(const QString &type, const QByteArray &bytes)
{
    // The clipboard takes ownership of the data, so it is not deleted here.
    auto *data = new QMimeData;
    data->setData(type, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

QByteArray clipboardPng()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(QStringLiteral("image/png")) : QByteArray();
}

QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QAction *menuItem(const QMenu &menu, const QString &text)
{
    for (QAction *item : menu.actions())
        if (withoutMnemonic(item->text()) == text)
            return item;
    return nullptr;
}

QStringList menuTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *item : menu.actions())
        texts << (item->isSeparator() ? QStringLiteral("-") : withoutMnemonic(item->text()));
    return texts;
}

} // namespace testsupport
