#pragma once
// Places a window inside the frame's client area by a horizontal and a vertical mode (see WindowPlacement.h),
// never smaller than the window's minimum size, and moves and stretches the controls registered with it by their
// factors whenever the window's size changes. Controls that a Qt layout places follow the window by themselves;
// register only those placed by hand:
//     resizer_.Init(frame, *this, 4, 4);
//     resizer_.AddControl(form_.Corner, 1, 1, 0, 0);      // keeps to the bottom-right corner
//     resizer_.InitialResize(false, "Right-Half", "Full");
// Init refuses (and says why in Problem()) when the frame has not been measured or the window's font is not the
// frame's, as the window's dialog units would not be the frame's.

#include "treelist/RQResizeFrameClass.h"
#include "treelist/WindowPlacement.h"
#include "ui/WindowComponent.h"

#include <QPointer>

#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace ui {
class WindowManager;
}

namespace treelist {

class RQResizeWindowClass : public ui::WindowComponent {
public:
    static constexpr char NotMeasured[] = "Programmer Error:  rqResizeWindow.Init called before rqResizeFrame.Measure!";
    static constexpr char FontMismatch[] = "Programmer Error:  Window font does not match Frame font!";

    RQResizeWindowClass();
    ~RQResizeWindowClass() override;

    bool Init(RQResizeFrameClass& frame, ui::WindowManager& window, short marginX, short marginY);
    const std::string& Problem() const { return problem_; }

    void AddControl(QWidget* control, double x, double y, double width, double height);
    // Gives a registered control a new text and registers it again where it stands.
    void UpdateControl(QWidget* control, std::string_view text);
    virtual void SetInitialDimensions(bool maximise, std::string_view horizontal, std::string_view vertical);
    void InitialResize(bool maximise, std::string_view horizontal, std::string_view vertical);
    void Kill();

    // The window's size and position now, in dialog units (position relative to the frame's client area).
    Placement Present() const;
    const Placement& Designed() const { return designed_; }

    ui::Level TakeEvent(int event, QObject* control, int keycode) override;
    void Reset(bool) override {}

private:
    struct Control {
        QPointer<QWidget> widget;
        Placement registered; // dialog units
        ControlFactors factors;
    };
    int unitX() const;
    int unitY() const;
    Placement unitsOf(const QRect& pixels) const;
    QRect pixelsOf(const Placement& units) const;
    void follow();

    RQResizeFrameClass* frame_ = nullptr;
    QPointer<QWidget> window_;
    int marginX_ = 0, marginY_ = 0;
    Placement designed_;
    std::vector<Control> controls_;
    std::string problem_;
};

} // namespace treelist
