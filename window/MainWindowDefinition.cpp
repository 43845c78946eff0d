/*
 * Fills in the placement and look of the window's controls, and on request sizes the source box to
 * its picture.
 */
#include "MainWindowDefinition.h"

#include "messages/ProgramName.h"

namespace window {

MainWindowDefinition mainWindowDefinition(raster::Raster sourcePicture, SourceBox box)
{
    // Each control's outer place and size within the control it lies on.
    MainWindowDefinition window{
        .form = {.caption = messages::ProgramName, .clientLeft = 105, .clientTop = 102,
                 .clientWidth = 446, .clientHeight = 276},
        .angleReadout = {.left = 32, .top = 184, .width = 97, .height = 19},
        .view = {.width = 65, .height = 49, .backColor = raster::Black, .autoRedraw = true,
                 .borderStyle = platform::BorderStyle::None},
        .renderButton = {.left = 16, .width = 33, .height = 17, .caption = "Ren", .visible = false},
        .turnLeftButton = {.width = 17, .height = 17, .caption = "L"},
        .turnRightButton = {.left = 48, .width = 17, .height = 17, .caption = "R"},
        .sourceBox = {.left = 288, .top = 16, .width = 137, .height = 105, .autoRedraw = true},
    };
    // The box's size is its outer one, so both borders are added: with the 2-pixel border that
    // makes 137 x 105 outside 133 x 101 inside, a 200 x 100 picture gets 204 x 104.
    if (box == SourceBox::FitsPicture) {
        const int borders = 2 * platform::borderWidthOf(window.sourceBox.borderStyle);
        window.sourceBox.width = sourcePicture.width() + borders;
        window.sourceBox.height = sourcePicture.height() + borders;
    }
    // Moved only now, because the sizes above are still read from the picture.
    window.sourceBox.picture = std::move(sourcePicture);
    return window;
}

} // namespace window
