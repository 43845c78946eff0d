/*
 * Works out a turn's result size and its inverse mapping from the turned rectangle's bounding box.
 */
#include "PeerGeometry.h"

#include <QRectF>

#include <cmath>

namespace bench {

PeerTurn peerTurn(QSize picture, double degrees)
{
    const QTransform turn = QTransform().rotate(-degrees);
    const QRectF box = turn.mapRect(QRectF(QPointF(0, 0), QSizeF(picture)));
    const QSize size(int(std::ceil(box.width())), int(std::ceil(box.height())));
    // The turn applies first, then the shift that brings the box's corner to (0, 0).
    const QTransform toDestination = turn * QTransform::fromTranslate(-box.left(), -box.top());
    return {size, toDestination.inverted()};
}

} // namespace bench
