#pragma once

namespace platform {
class CommandButton;
class PictureBox;
class TextBox;
} // namespace platform

namespace window {

// The controls of the program's window: the square view on which the
// picture is turned, the source box that holds the picture, the three
// buttons lying on the view's top edge ("Ren", "L" and "R") and the
// one-line angle readout.
struct MainWindowControls
{
    platform::PictureBox &view;
    platform::PictureBox &sourceBox;
    platform::CommandButton &renderButton;
    platform::CommandButton &turnLeftButton;
    platform::CommandButton &turnRightButton;
    platform::TextBox &angleReadout;
};

} // namespace window
