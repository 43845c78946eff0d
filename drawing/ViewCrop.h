#pragma once

#include "ViewState.h"

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace drawing {

// What of the rendered view is kept when it is written or saved.
enum class ViewCrop {
    // The whole square view.
    View,
    // The bounding box of the whole source rectangle turned about the
    // render's centre: the size other tools give a turned picture.
    Picture,
    // The largest upright rectangle with the picture's proportions that lies
    // wholly within the turned picture, so that no corner is empty.
    Inside,
};

// The crop's name, as the command line and a render lane's brief give it:
// "view", "picture" or "inside".
QString viewCropName(ViewCrop crop);
// The crop of that name; none for any other.
std::optional<ViewCrop> viewCropNamed(const QString &name);

// The rectangle of a view of `view` pixels that `crop` keeps, after a render
// from a source box whose client area is `source` with `state` (which has
// been through computeTurnGeometry()). It lies within the view; it is empty
// only where the picture is too small to hold an inside rectangle. The
// pixels are cut from the view as they are: nothing is resampled.
QRect viewCropRect(ViewCrop crop, const ViewState &state, QSize source, QSize view);

} // namespace drawing
