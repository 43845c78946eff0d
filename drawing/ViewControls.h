#pragma once

namespace platform {
class CommandButton;
class PictureBox;
class TextBox;
} // namespace platform

namespace drawing {

// The window's controls that the drawing code reaches.
struct ViewControls
{
    platform::PictureBox &view;   // the view
    platform::PictureBox &sourceBox; // the source picture
    platform::CommandButton &renderButton;
    platform::CommandButton &turnLeftButton;
    platform::CommandButton &turnRightButton;
    platform::TextBox &angleReadout;    // the angle readout
};

} // namespace drawing
