#pragma once

#include "drawing/ViewState.h"
#include "platform/PictureBoxImages.h"
#include "raster/Raster.h"

#include <QSize>

namespace testsupport {

// The render's writes made one after another, as the click handler's steps
// describe them, into a black view of `view` pixels: source row after
// source row from the top, each from the left, every source pixel (as the
// source box's Point reads it) through SetPixel at its turned place and
// once more one row below. `state` has been through computeTurnGeometry().
raster::Raster renderOneWriteAfterAnother(const drawing::ViewState &state, const platform::PictureBoxImages &sourceBox,
                                            QSize view);

} // namespace testsupport
