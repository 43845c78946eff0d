#pragma once

#include <QSize>
#include <QTransform>

namespace bench {

// The turn every peer benchmark makes: `degrees` counter-clockwise on
// screen, into the bounding box of the turned picture, as Qt's transformed()
// sizes its result.
struct PeerTurn
{
    QSize size;
    // Destination pixel to source pixel.
    QTransform toSource;
};

PeerTurn peerTurn(QSize picture, double degrees);

} // namespace bench
