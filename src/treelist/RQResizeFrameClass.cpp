/*
 * Turns the frame's client size from pixels into dialog units, a quarter of the average character
 * width across and an eighth of the font height down.
 */
#include "treelist/RQResizeFrameClass.h"

#include "ui/Events.h"

#include <QFontMetrics>
#include <QMainWindow>

namespace treelist {

void RQResizeFrameClass::Init(QWidget& frame, int widthOffset, int heightOffset) {
    frame_ = &frame;
    widthOffset_ = widthOffset;
    heightOffset_ = heightOffset;
    measured_ = false;
}

QWidget* RQResizeFrameClass::client() const {
    auto* main = qobject_cast<QMainWindow*>(frame_.data());
    return main && main->centralWidget() ? main->centralWidget() : frame_.data();
}

void RQResizeFrameClass::Measure() {
    QWidget* area = client();
    if (!area)
        return;
    const QFontMetrics metrics(frame_->font());
    // With 800 pixels across, an average character of 8 and an offset of 10, the width is 800 * 4
    // / 8 - 10 = 390.
    area_.width = area->width() * 4 / metrics.averageCharWidth() - widthOffset_;
    area_.height = area->height() * 8 / metrics.height() - heightOffset_;
    font_ = frame_->font().family();
    measured_ = true;
}

void RQResizeFrameClass::SetAdjust(short adjustX, short adjustY) {
    area_.adjustX = adjustX;
    area_.adjustY = adjustY;
}

QPoint RQResizeFrameClass::Origin() const {
    QWidget* area = client();
    return area ? area->mapToGlobal(QPoint(0, 0)) : QPoint();
}

void RQResizeFrameClass::TakeEvent(int event) {
    // A resize before the first Measure is ignored, so Measured stays false until the caller has
    // measured.
    if (event == ui::event::Sized && measured_)
        Measure();
}

} // namespace treelist
