#pragma once
// A one-line label that never asks for the width of its text: where it is narrower, the text is cut with an
// ellipsis. Its text stays whole (text() answers it), only the drawing is cut. A window with one in its layout
// (a status bar zone showing whatever a task or script step is called) keeps the size the user gave it instead of
// growing to the longest text shown there.

#include <QLabel>

namespace ui {

class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // A line high, an ellipsis wide.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ui
