#include "BatchRender.h"

#include "messages/EscapedText.h"
#include "messages/Messages.h"
#include "pictures/PictureOutput.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "window/Form1.h"
#include "window/StartingPicture.h"

#include <QThread>

namespace app {

namespace {

int fail(const QString &message)
{
    printLine(stderr, message);
    return 2;
}

QString cannotWrite(const QString &path, const QString &reason)
{
    return programMessage(QStringLiteral("cannot write '%1': %2").arg(withControlsEscaped(path), reason));
}

} // namespace

platform::Raster renderedView(platform::Raster picture, SourceBox box, std::int64_t angle)
{
    Form1 window(std::move(picture), box);
    window.load();
    window.setAngle(angle);
    window.controls().Ren.click();
    // Taken from the view rather than copied: the window goes next, and a
    // copy would be a second full-size raster on fresh pages.
    return std::move(window.controls().Rot.hDC()->raster());
}

int runBatchRender(const BatchRender &batch)
{
    // Checked before the picture is decoded and drawn; the size the format
    // can hold once the view's size is known.
    if (const QString problem = pictureOutputProblem(batch.output); !problem.isEmpty())
        return fail(cannotWrite(batch.output, problem));

    StartingPicture start = openStartingPicture(batch.picture);
    if (!start.picture)
        return fail(start.message);

    // One picture: every core may encode it.
    const QString failure = writePictureOutput(renderedView(std::move(*start.picture), start.box, batch.angle),
                                            batch.output, QThread::idealThreadCount());
    if (!failure.isEmpty())
        return fail(cannotWrite(batch.output, failure));
    return 0;
}

} // namespace app
