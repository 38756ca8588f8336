#pragma once
// A size grip in a window's bottom-right corner that stays there as the window is resized; each resize leaves the
// grip's position in DEBUG.INI, section "Position", keys "X" and "Y". A window with a layout keeps a bottom margin
// as high as the grip, so the grip never covers a control.

#include <QObject>
#include <QPointer>
#include <QSizeGrip>

#include <filesystem>

class QWidget;

namespace desktop {

class GrabCornerClass : public QObject {
public:
    static constexpr int Size = 20;

    GrabCornerClass() = default;
    ~GrabCornerClass() override;

    void Init(QWidget* window);
    // Moves the grip into the corner again and notes where it is.
    void TakeResize();
    void Kill();

    QSizeGrip* Grip() const { return grip_; }
    std::filesystem::path DebugIni = "DEBUG.INI"; // in the current folder

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    QPointer<QSizeGrip> grip_;
};

} // namespace desktop
