#pragma once

#include "platform/FormDefinition.h"

namespace app {

// The definition of the program's one window, Form1, with `sourcePicture` as
// the picture of the source box Store.
platform::FormDefinition form1Definition(platform::Raster sourcePicture);

} // namespace app
