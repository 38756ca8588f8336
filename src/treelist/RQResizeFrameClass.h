#pragma once
// Measures the client area of the application frame (its central widget, or the frame itself), in dialog units of
// the frame's font, less two offsets, for RQResizeWindowClass to place windows in.

#include "treelist/WindowPlacement.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace treelist {

class RQResizeFrameClass {
public:
    // The frame and what to leave off its client area across and down (dialog units).
    void Init(QWidget& frame, int widthOffset = 0, int heightOffset = 0);
    // Takes the client area's size and the frame's font as they are now.
    void Measure();
    // The adjustment the half modes leave between two windows: across, and down.
    void SetAdjust(short adjustX, short adjustY);
    int GetW() const { return area_.width; }
    int GetH() const { return area_.height; }
    bool Measured() const { return measured_; }
    const QString& FontName() const { return font_; }
    const FrameArea& Area() const { return area_; }
    // Where the client area starts on the screen (pixels).
    QPoint Origin() const;
    // The frame was resized: measures again.
    void TakeEvent(int event);
    void Kill() { frame_ = nullptr; }

private:
    QWidget* client() const;

    QPointer<QWidget> frame_;
    int widthOffset_ = 0, heightOffset_ = 0;
    FrameArea area_;
    QString font_;
    bool measured_ = false;
};

} // namespace treelist
