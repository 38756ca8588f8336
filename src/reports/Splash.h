#pragma once
// The splash window the frame shows on a thread of its own when it opens: the logo and the version line. It closes
// itself on a click of either mouse button, when it loses the focus, or when its timer runs out.

#include "ui/WindowManager.h"

#include <memory>

class QObject;

namespace Ui {
class Splash;
}

namespace reports {

inline constexpr std::string_view SplashProcedure = "Splash";
// How long the splash stays when nothing closes it, in hundredths of a second.
inline constexpr int SplashHundredths = 300;

class Splash final : public ui::WindowManager {
public:
    Splash();
    ~Splash() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeWindowEvent() override;

private:
    class Closer;

    std::unique_ptr<Ui::Splash> form_;
    std::unique_ptr<Closer> closer_;
};

} // namespace reports
