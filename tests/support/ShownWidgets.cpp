/*
 * Renders a widget without its children into an image of its own size, and gives its rectangle in
 * global coordinates.
 */
#include "ShownWidgets.h"

#include <QRegion>
#include <QWidget>

namespace testsupport {

QImage shownPixels(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

QRect onScreen(const QWidget &widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

} // namespace testsupport
