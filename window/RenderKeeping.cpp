/*
 * Reads and writes one yes-or-no choice in the program settings, so a change shows at the next
 * read.
 */
#include "RenderKeeping.h"

#include "ProgramSettings.h"

namespace window {

namespace {

const QString KeepRenderKey = QStringLiteral("view/keepRenderOnRepaint");

} // namespace

bool keepsRenderOnRepaint()
{
    return programSettings().value(KeepRenderKey, false).toBool();
}

void setKeepsRenderOnRepaint(bool keep)
{
    programSettings().setValue(KeepRenderKey, keep);
}

} // namespace window
