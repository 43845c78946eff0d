#pragma once

#include "MainWindow.h"
#include "drawing/ViewCrop.h"
#include "raster/Raster.h"

#include <QString>

namespace window {

// Where the user chose to save the view, in which file type, and what of it
// to keep.
struct SaveViewAnswer
{
    // Empty if they cancelled.
    QString path;
    QString chosenFilter;
    drawing::ViewCrop crop = drawing::ViewCrop::View;
};

// Asks where to save the view of `window` in a file dialog titled `title`
// offering `filters` (separated by ";;") and proposing `suggestion`. After
// a render the dialog also asks what to keep, as the batch's --crop does:
// the whole view, the turned picture's bounding box, or the largest
// upright rectangle inside it; before one, the whole view is saved.
SaveViewAnswer askWhereToSaveView(const MainWindow &window, const QString &title, const QString &filters,
                                  const QString &suggestion);

// The part of `view`, the pixels of the view of `window`, that `crop`
// keeps of its last render: the same rectangle the batch cuts.
raster::Raster keptPartOfView(const MainWindow &window, raster::Raster view, drawing::ViewCrop crop);

} // namespace window
