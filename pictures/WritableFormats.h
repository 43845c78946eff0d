#pragma once

#include "messages/Failure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pictures {

// The formats pictures can be written in: those Qt's image writers offer
// here, named by their lower-case extension ("png", "bmp", ...).

bool isWritableFormat(const QByteArray &format);

// Their names for a message, in capitals as formats are written: "BMP",
// "CUR", ...
QStringList writableFormatNames();

// Why `format` (any case) cannot be written, naming those that can:
// "GIF pictures cannot be written; these formats can: BMP, CUR, ...".
messages::Failure unwritableFormatFailure(const QString &format);

} // namespace pictures
