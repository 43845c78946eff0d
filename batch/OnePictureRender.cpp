#include "OnePictureRender.h"

#include "BandedView.h"
#include "drawing/TurnedPicture.h"
#include "messages/Messages.h"
#include "pictures/PictureOutput.h"
#include "pictures/StandardInput.h"
#include "pictures/TransparentFormats.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "window/MainWindow.h"
#include "window/StartingPicture.h"

#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace batch {

namespace {

int fail(const QString &message)
{
    messages::printLine(stderr, message);
    return 2;
}

} // namespace

raster::Raster renderedView(raster::Raster picture, window::SourceBox box, std::int64_t angle,
                            drawing::ViewCrop crop, std::uint32_t background, threads::WorkerPool &renderPool)
{
    window::MainWindow window(std::move(picture), box);
    window.setRenderPool(renderPool);
    window.load();
    window.setAngle(angle);
    const window::MainWindowControls &controls = window.controls();
    controls.renderButton.click();
    raster::Raster &view = controls.view.hDC()->raster();
    // The render leaves the view black beside the picture.
    if (background != raster::Black) {
        const drawing::SourcePixels source = drawing::sourcePixelsOf(controls.sourceBox.shown().raster());
        const drawing::TurnedPicture turned(window.state(), source, QSize(view.width(), view.height()));
        turned.fillAround({view.data(), view.width(), view.height()}, background);
    }
    const QRect kept = drawing::viewCropRect(crop, window.state(),
                                             QSize(controls.sourceBox.ScaleWidth(), controls.sourceBox.ScaleHeight()),
                                             QSize(view.width(), view.height()));
    // The whole view is taken rather than copied: the window goes next, and
    // a copy would be a second full-size raster on fresh pages.
    if (kept == view.rect())
        return std::move(view);
    return view.copied(kept);
}

int renderOnePicture(const OnePictureRender &batch)
{
    // Checked before the picture is decoded and drawn; the size the format
    // can hold once the view's size is known.
    if (const std::optional<messages::Failure> problem = pictures::pictureOutputProblem(batch.output))
        return fail(messages::cannotWriteMessage(batch.output, *problem));
    const QByteArray format = pictures::pictureOutputFormat(batch.output);
    const bool transparent = batch.background == raster::Transparent;
    if (transparent)
        if (const QString problem = pictures::transparencyProblem(format); !problem.isEmpty())
            return fail(messages::cannotWriteMessage(batch.output, problem));

    window::StartingPicture start = window::openStartingPicture(batch.picture);
    if (!start.picture)
        return fail(start.message);

    // The picture is never replaced by its own render, not even when it
    // came in on standard input from the very file named as the output.
    pictures::KeptFiles kept;
    if (batch.picture && pictures::isStandardInput(*batch.picture)) {
        struct stat input = {};
        if (::fstat(STDIN_FILENO, &input) == 0 && S_ISREG(input.st_mode))
            kept.push_back(pictures::identityOf(input));
    } else if (batch.picture) {
        if (const std::optional<pictures::FileIdentity> picture = pictures::identityOfFile(QByteArray::fromStdString(batch.picture->native())))
            kept.push_back(*picture);
    }
    std::optional<messages::Failure> failure;
    if (start.box == window::SourceBox::FitsPicture && BandedView::writesInBands(format)) {
        // Drawn and encoded band by band on every core.
        const BandedView banded(*start.picture, batch.angle, batch.crop, batch.background);
        failure = pictures::writeEncodedPictureOutput(banded.size(), batch.output, kept, [&](QIODevice &device) {
            return banded.writePng(device, threads::WorkerPool::shared());
        });
    } else {
        // One picture: every core may encode it.
        failure = pictures::writePictureOutput(
            renderedView(std::move(*start.picture), start.box, batch.angle, batch.crop, batch.background), batch.output,
            kept, QThread::idealThreadCount(),
            transparent ? pictures::PictureAlpha::WhereTransparent : pictures::PictureAlpha::None);
    }
    if (failure)
        return fail(messages::cannotWriteMessage(batch.output, *failure));
    return 0;
}

} // namespace batch
