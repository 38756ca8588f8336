#pragma once
// What the frame shows of the scheduler: the texts of its status bar's zones and the busy animation's picture.
// Each is set only when it changes, and only while the frame is in sight: out of sight (in the tray, minimised) the
// texts are kept and nothing of the hidden window is touched; it is brought up to date as it comes into sight.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <string_view>

class QLabel;

namespace desktop {
class AnimationPicture;
}

namespace engine {

class FrameFace : public QObject {
public:
    static constexpr int Zones = 4;

    // comingIntoSight runs as the window comes into sight, before the kept texts are shown.
    FrameFace(QWidget& window, std::array<QLabel*, Zones> zones, desktop::AnimationPicture* animation,
              std::function<void()> comingIntoSight);
    ~FrameFace() override;

    bool inSight() const;
    // Zones 1 to Zones.
    void setStatus(int zone, std::string_view text);
    std::string status(int zone) const;
    void setAnimation(std::string_view icon);
    std::string animation() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showZone(int zone);

    QPointer<QWidget> window_;
    std::array<QLabel*, Zones> zones_;
    desktop::AnimationPicture* animation_;
    std::function<void()> comingIntoSight_;
    std::array<std::string, Zones> texts_;
    std::string animationName_;
    bool wasInSight_ = false;
};

} // namespace engine
