#include "MainWindowDefinition.h"

#include "messages/ProgramName.h"
#include "platform/Twips.h"

namespace window {

using platform::BorderStyle;
using platform::ControlDefinition;
using platform::ControlKind;

platform::FormDefinition mainWindowDefinition(raster::Raster sourcePicture, SourceBox box)
{
    // Places and sizes in twips, 15 to the pixel: the outer place and size of
    // each control within the control it lies on.
    platform::FormDefinition form;
    form.caption = messages::ProgramName;
    form.clientLeft = 1575;
    form.clientTop = 1530;
    form.clientWidth = 6690;
    form.clientHeight = 4140;

    ControlDefinition text1{.name = "Text1", .kind = ControlKind::TextBox,
                            .left = 480, .top = 2760, .width = 1455, .height = 285};

    // The view: resized at start-up to the source box's diagonal.
    ControlDefinition rot{.name = "Rot", .kind = ControlKind::PictureBox,
                          .left = 0, .top = 0, .width = 975, .height = 735,
                          .backColor = raster::Black, .foreColor = raster::LightGreen,
                          .autoRedraw = true, .borderStyle = BorderStyle::None};

    ControlDefinition ren{.name = "Ren", .kind = ControlKind::CommandButton, .container = "Rot",
                          .left = 240, .top = 0, .width = 495, .height = 255,
                          .caption = "Ren", .visible = false};
    ControlDefinition rl{.name = "Rl", .kind = ControlKind::CommandButton, .container = "Rot",
                         .left = 0, .top = 0, .width = 255, .height = 255, .caption = "L"};
    ControlDefinition rr{.name = "Rr", .kind = ControlKind::CommandButton, .container = "Rot",
                         .left = 720, .top = 0, .width = 255, .height = 255, .caption = "R"};

    // The source: the picture fills the client area from the top-left.
    ControlDefinition store{.name = "Store", .kind = ControlKind::PictureBox,
                            .left = 4320, .top = 240, .width = 2055, .height = 1575,
                            .autoRedraw = true};
    if (box == SourceBox::FitsPicture) {
        const int borders = 2 * platform::borderWidthOf(store.borderStyle);
        store.width = (sourcePicture.width() + borders) * platform::TwipsPerPixel;
        store.height = (sourcePicture.height() + borders) * platform::TwipsPerPixel;
    }
    store.picture = std::move(sourcePicture);

    form.controls = {std::move(text1), std::move(rot), std::move(ren), std::move(rl), std::move(rr),
                     std::move(store)};
    return form;
}

} // namespace window
