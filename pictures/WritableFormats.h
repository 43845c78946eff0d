#pragma once

#include <QByteArray>
#include <QString>

namespace pictures {

// The formats pictures can be written in: those Qt's image writers offer
// here, named by their lower-case extension ("png", "bmp", ...).

bool isWritableFormat(const QByteArray &format);

// Their names for a message, in capitals as formats are written:
// "BMP, CUR, ...".
QString writableFormatNames();

// Why `format` (any case) cannot be written: "GIF pictures cannot be
// written; these formats can: BMP, CUR, ...".
QString unwritableFormatReason(const QString &format);

} // namespace pictures
