#pragma once

namespace platform {

// Makes assistive technologies see every picture box as a picture (the
// Graphic role), with the accessible name and description set on it.
// Called once, before any window is shown.
void presentPictureBoxesAsPictures();

} // namespace platform
