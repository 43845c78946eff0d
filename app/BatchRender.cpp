#include "BatchRender.h"

#include "BuiltInPicture.h"
#include "Form1.h"
#include "EscapedText.h"
#include "PictureFile.h"
#include "PictureOutput.h"
#include "platform/CommandButton.h"
#include "platform/ImageConversion.h"
#include "platform/PictureBox.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace app {

namespace {

int fail(const QString &message)
{
    std::fputs(qPrintable(QStringLiteral("kelvane-bitmap: ") + message + QLatin1Char('\n')), stderr);
    return 2;
}

} // namespace

int runBatchRender(const BatchRender &batch)
{
    if (const QString problem = pictureOutputProblem(batch.output); !problem.isEmpty())
        return fail(QStringLiteral("cannot write '%1': %2").arg(withControlsEscaped(batch.output), problem));

    platform::Raster picture;
    SourceBox box = SourceBox::AsDefined;
    if (batch.picture.isEmpty()) {
        picture = builtInPicture();
    } else {
        LoadedPicture loaded = loadPictureFile(batch.picture);
        if (!loaded.picture)
            return fail(QStringLiteral("cannot open picture '%1': %2").arg(withControlsEscaped(batch.picture), loaded.reason));
        picture = std::move(*loaded.picture);
        box = SourceBox::FitsPicture;
    }

    Form1 window(std::move(picture), box);
    window.load();
    window.setAngle(batch.angle);
    window.controls().Ren.click();

    const QString failure = writePictureOutput(window.controls().Rot.shown().raster(), batch.output);
    if (!failure.isEmpty())
        return fail(QStringLiteral("cannot write '%1': %2").arg(withControlsEscaped(batch.output), failure));
    return 0;
}

} // namespace app
