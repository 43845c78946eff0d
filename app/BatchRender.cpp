/*
 * Renders one picture through a Form1 that is loaded but not shown. The output's name and folder
 * are checked before the picture is opened, so a bad target fails early. The window must then be
 * loaded, turned and rendered by the Ren click, in that order, before Rot's raster is saved.
 */
#include "BatchRender.h"

#include "Form1.h"
#include "Messages.h"
#include "PictureFile.h"
#include "StartingPicture.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"

#include <QFileInfo>

namespace app {

namespace {

int fail(const QString &message)
{
    printLine(stderr, message);
    return 2;
}

QString cannotWrite(const QString &path, const QString &reason)
{
    // Both texts go in with one arg() call, so a '%2' inside the path is not taken for a place
    // marker.
    return programMessage(QStringLiteral("cannot write '%1': %2").arg(path, reason));
}

} // namespace

int runBatchRender(const BatchRender &batch)
{
    const QFileInfo output(batch.output);
    if (output.isDir())
        return fail(cannotWrite(batch.output, QStringLiteral("it is a folder")));
    if (!QFileInfo(output.absolutePath()).isWritable())
        return fail(cannotWrite(batch.output, QStringLiteral("its folder cannot be written to")));

    StartingPicture start = openStartingPicture(batch.picture);
    if (!start.picture)
        return fail(start.message);

    Form1 window(std::move(*start.picture), start.box);
    window.load();
    window.setAngle(batch.angle);
    window.controls().Ren.click();

    const QString failure = savePictureFile(window.controls().Rot.shown().raster(), batch.output);
    if (!failure.isEmpty())
        return fail(cannotWrite(batch.output, failure));
    return 0;
}

} // namespace app
