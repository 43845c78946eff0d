#pragma once

#include "raster/Colour.h"
#include "raster/Raster.h"

#include <optional>
#include <string>

namespace platform {

// Numbered as the forms run time numbers them. FixedSingle is drawn as a
// sunken 3-D border, 2 pixels a side; None has no border.
enum class BorderStyle { None = 0, FixedSingle = 1 };

// How many pixels a picture box's border takes on each side.
constexpr int borderWidthOf(BorderStyle style)
{
    return style == BorderStyle::None ? 0 : 2;
}

// The colour of a picture box whose definition sets none: the button face.
inline constexpr raster::Colour DefaultBackColor = 0x00F0F0F0;

// One control of a window's definition. Places and sizes are in pixels,
// the outer place and size within the control it lies on.
struct ControlDefinition
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Buttons' caption.
    std::string caption{};
    bool visible = true;
    // Picture boxes only.
    raster::Colour backColor = DefaultBackColor;
    bool autoRedraw = false;
    BorderStyle borderStyle = BorderStyle::FixedSingle;
    std::optional<raster::Raster> picture{};
};

// A window's definition: its caption and the place and size of its client
// area on the desktop, in pixels. Its controls are added to the form one by
// one (Form::add()).
struct FormDefinition
{
    std::string caption;
    int clientLeft = 0;
    int clientTop = 0;
    int clientWidth = 0;
    int clientHeight = 0;
};

} // namespace platform
