#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pictures {

// The writable formats (WritableFormats.h) that keep a transparent pixel
// transparent: found by writing a small picture with one in each format Qt
// can write here and reading it back, once a process.

bool holdsTransparency(const QByteArray &format);

// Why a transparent background cannot be written in `format` (lower case),
// naming the formats that can hold it: "BMP pictures hold no transparency;
// these formats can: PNG, ...". Empty where it can.
QString transparencyProblem(const QByteArray &format);

} // namespace pictures
