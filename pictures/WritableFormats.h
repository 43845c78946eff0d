#pragma once

#include <QByteArray>
#include <QString>

namespace app {

// The formats pictures can be written in: those Qt's image writers offer
// here, named by their lower-case extension ("png", "bmp", ...).

bool isWritableFormat(const QByteArray &format);

// Their names for a message: "bmp, cur, ...".
QString writableFormatNames();

} // namespace app
