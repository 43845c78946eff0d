/*
 * Asks for a file to save the view to, and cuts the view's pixels down to the part chosen there.
 * Both steps depend on the window's last render: without one, no choice is offered and the pixels
 * come back whole.
 */
#include "SaveViewChoice.h"

#include "drawing/TurnGeometry.h"
#include "platform/PictureBox.h"

#include <QCoreApplication>

namespace window {

namespace {

// In the order of the dialog's list.
constexpr drawing::ViewCrop Crops[] = {drawing::ViewCrop::View, drawing::ViewCrop::Picture, drawing::ViewCrop::Inside};

} // namespace

SaveViewAnswer askWhereToSaveView(const MainWindow &window, const QString &title, const QString &filters,
                                  const QString &suggestion)
{
    SaveViewAnswer answer;
    // Without a render there is no turned picture to cut out, so crop keeps its default.
    if (!window.renderedAngle()) {
        answer.path = window.form().askForFileToSave(title, filters, suggestion, &answer.chosenFilter);
        return answer;
    }
    const platform::SaveFileAnswer asked = window.form().askForFileToSave(platform::SaveFileQuestion{
        .title = title,
        .filter = filters,
        .chosenFilter = {},
        .suggestion = suggestion,
        .choiceLabel = QCoreApplication::translate("SaveViewChoice", "&Keep:"),
        .choices = {QCoreApplication::translate("SaveViewChoice", "The whole view"),
                    QCoreApplication::translate("SaveViewChoice", "The turned picture"),
                    QCoreApplication::translate("SaveViewChoice", "Inside the turned picture")},
    });
    answer.path = asked.path;
    answer.chosenFilter = asked.chosenFilter;
    // The choices above stand in the order of Crops, so the two must change together. Clamping
    // keeps the index inside the array: -1 gives View, 5 gives Inside.
    answer.crop = Crops[std::clamp(asked.choice, 0, int(std::size(Crops)) - 1)];
    return answer;
}

raster::Raster keptPartOfView(const MainWindow &window, raster::Raster view, drawing::ViewCrop crop)
{
    // The turn of the render, not of an outline drawn since.
    std::optional<drawing::ViewState> rendered = window.stateAtRender();
    if (crop == drawing::ViewCrop::View || !rendered)
        return view;
    const QSize viewSize(view.width(), view.height());
    // Works on the local copy, so the window's own state stays as it is. The size is that of the
    // pixels being cut.
    drawing::computeTurnGeometry(*rendered, viewSize);
    const platform::PictureBox &sourceBox = window.controls().sourceBox;
    return view.copied(
        drawing::viewCropRect(crop, *rendered, QSize(sourceBox.ScaleWidth(), sourceBox.ScaleHeight()), viewSize));
}

} // namespace window
