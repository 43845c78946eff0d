#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace window {

// What the window's file dialogs offer.

// "Pictures (*.bmp *.png ...)" for every format Qt reads here, then all files.
QString openFilter();

// One filter for each format Qt writes here ("PNG picture (*.png)"), PNG
// first, then all files.
QStringList saveFilters();

// Where Save first proposes to write the view: beside the picture, under its
// name with the angle ("cat-30.png" for cat.jpg at 30 degrees, "cat-minus10.png"
// at -10), as PNG. A picture from no file is "turned-30.png", in the folder
// last used.
QString proposedSavePath(const QString &picturePath, std::int64_t angle);

// `path` with the extension `filter` names, when `path` has none and the
// filter names one.
QString withFilterExtension(const QString &path, const QString &filter);

} // namespace window
