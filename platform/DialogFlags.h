#pragma once

#include <Qt>

namespace platform {

// The window flags of the program's small dialogs (questions and messages):
// a title and a close button, and no maximise button, which would only
// stretch a few words over the screen.
inline Qt::WindowFlags smallDialogFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

} // namespace platform
