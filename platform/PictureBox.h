#pragma once

#include "Control.h"
#include "PictureBoxImages.h"

#include <chrono>

namespace platform {

class PictureBoxWidget;

// Only pixel coordinates are provided.
enum class ScaleMode { Pixel = 3 };

// A picture box: its images and drawing operations (PictureBoxImages), a
// place on its container (Control) and the widget that shows it. The client
// area is the outer size less the border, 2 pixels a side for the sunken 3-D
// border and none for BorderStyle None.
class PictureBox final : public PictureBoxImages, public Control
{
public:
    PictureBox(const ControlDefinition &definition, QWidget *container, QPoint containerOrigin);

    int borderWidth() const;
    // Where the client area starts within the widget; controls lying on the
    // box are placed relative to it.
    QPoint clientOrigin() const { return QPoint(borderWidth(), borderWidth()); }

    // How long drawing may go on without returning before what it changed
    // is shown: one frame of the screen unless set on the widget.
    std::chrono::milliseconds presentInterval() const;

    void setScaleMode(ScaleMode) {}

private:
    using PictureBoxImages::resizeClient;
    void outerSizeChanged() override;

    BorderStyle m_borderStyle;
};

} // namespace platform
