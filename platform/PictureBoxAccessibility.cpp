/*
 * Registers a Qt accessibility factory that presents picture box widgets as graphics.
 */
#include "PictureBoxAccessibility.h"

#include "PictureBoxWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace platform {

namespace {

QAccessibleInterface *pictureBoxInterface(const QString &, QObject *object)
{
    if (auto *box = dynamic_cast<PictureBoxWidget *>(object))
        return new QAccessibleWidget(box, QAccessible::Graphic);
    // Null declines the object, leaving it to the other factories and Qt's own.
    return nullptr;
}

} // namespace

void presentPictureBoxesAsPictures()
{
    QAccessible::installFactory(pictureBoxInterface);
}

} // namespace platform
