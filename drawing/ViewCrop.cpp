#include "ViewCrop.h"

#include "AngleArithmetic.h"

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

// Where the render puts a point of the source box's client area, in
// continuous view coordinates whose whole numbers are pixel centres: source
// column u and row v (whole numbers at pixel centres too) are drawn at
// column offset i = halfWidth - 2 - u and row offset r = halfHeight - 2 - v
// from the centre, along the directions of angle + 270 and angle + 180.
struct TurnedFrame
{
    double columnX;
    double columnY;
    double rowX;
    double rowY;
    const ViewState &state;

    // The directions exactly as the render works them out (TurnedPicture),
    // so that a far-off angle is cut where it is drawn.
    explicit TurnedFrame(const ViewState &viewState)
        : state(viewState)
    {
        const std::int64_t rowAngle = viewState.edgeAngles[2];
        columnX = std::sin(double(addDegrees(rowAngle, 90)) * DegreesToRadians);
        columnY = std::cos(double(addDegrees(rowAngle, 90)) * DegreesToRadians);
        rowX = std::sin(double(rowAngle) * DegreesToRadians);
        rowY = std::cos(double(rowAngle) * DegreesToRadians);
    }

    QPointF at(double u, double v) const
    {
        const double i = double(state.halfWidth) - 2 - u;
        const double r = double(state.halfHeight) - 2 - v;
        return {i * columnX + r * rowX + state.centreX, i * columnY + r * rowY + state.centreY};
    }
};

// The `size` pixels centred on `centre`, a continuous coordinate.
QRect centredPixels(QPointF centre, QSize size)
{
    const int left = int(std::lround(centre.x() - (size.width() - 1) / 2.0));
    const int top = int(std::lround(centre.y() - (size.height() - 1) / 2.0));
    return QRect(left, top, size.width(), size.height());
}

} // namespace

QString viewCropName(ViewCrop crop)
{
    switch (crop) {
    case ViewCrop::View: return QStringLiteral("view");
    case ViewCrop::Picture: return QStringLiteral("picture");
    case ViewCrop::Inside: return QStringLiteral("inside");
    }
    return {};
}

std::optional<ViewCrop> viewCropNamed(const QString &name)
{
    for (const ViewCrop crop : {ViewCrop::View, ViewCrop::Picture, ViewCrop::Inside})
        if (name == viewCropName(crop))
            return crop;
    return std::nullopt;
}

QRect viewCropRect(ViewCrop crop, const ViewState &state, QSize source, QSize view)
{
    const QRect whole(QPoint(0, 0), view);
    if (crop == ViewCrop::View || source.isEmpty())
        return whole;
    const TurnedFrame frame(state);
    const double width = source.width();
    const double height = source.height();
    const double cosine = std::abs(frame.rowY);
    const double sine = std::abs(frame.rowX);
    // The turned rectangle's upright bounding box.
    const double boxWidth = width * cosine + height * sine;
    const double boxHeight = width * sine + height * cosine;

    if (crop == ViewCrop::Picture) {
        const QPointF centre = frame.at((width - 1) / 2, (height - 1) / 2);
        const QSize size(int(std::lround(boxWidth)), int(std::lround(boxHeight)));
        return centredPixels(centre, size) & whole;
    }

    // The render draws the source's columns 0 to width - 4 and rows 0 to
    // height - 5 only: the rectangle lies within what it draws.
    const double drawnWidth = width - 3;
    const double drawnHeight = height - 4;
    if (drawnWidth <= 0 || drawnHeight <= 0)
        return {};
    const double scale = std::min(drawnWidth / boxWidth, drawnHeight / boxHeight);
    const QSize size(int(std::floor(width * scale)), int(std::floor(height * scale)));
    if (size.isEmpty())
        return {};
    const QPointF centre = frame.at((width - 4) / 2, (height - 5) / 2);
    return centredPixels(centre, size) & whole;
}

} // namespace drawing
