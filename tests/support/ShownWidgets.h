#pragma once

#include <QImage>
#include <QRect>

class QWidget;

namespace testsupport {

// What `widget` shows itself, without the widgets lying on it.
QImage shownPixels(QWidget &widget);

// Where `widget` lies on the screen.
QRect onScreen(const QWidget &widget);

} // namespace testsupport
