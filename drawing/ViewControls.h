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
    platform::PictureBox &Rot;   // the view
    platform::PictureBox &Store; // the source picture
    platform::CommandButton &Ren;
    platform::CommandButton &Rl;
    platform::CommandButton &Rr;
    platform::TextBox &Text1;    // the angle readout
};

} // namespace drawing
