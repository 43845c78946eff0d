#pragma once

#include "ExpectedView.h"
#include "ShownSession.h"

#include "window/PictureSession.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

// Larger than the offscreen platform's 800 x 600 screen takes at actual
// size: the view alone is 1146 pixels square.
inline const QImage &largePicture()
{
    static const QImage picture = patterned(900, 700);
    return picture;
}

// A session on the large picture, shown and active, its errors caught.
class LargePictureSession : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(shown.ready()); }

    QWidget *window() { return session.window().form().widget(); }
    const window::MainWindowControls &controls() { return session.window().controls(); }
    // A key pressed on the window, and the events it causes.
    void press(QKeyCombination key)
    {
        QTest::keyClick(window(), key.key(), key.keyboardModifiers());
        QCoreApplication::processEvents();
    }

    ShownSession shown{rasterOf(largePicture())};
    window::PictureSession &session = shown.session;
    QStringList &errors = shown.errors;
};

} // namespace testsupport
