#pragma once
// The about window "About": the logo, the version line, the build number and the build date in the system's short
// date format, Close and Help (the program's help: its home page, as the program lends it). It keeps no place.

#include "ui/WindowManager.h"

#include <memory>
#include <string>

namespace Ui {
class About;
}

namespace reports {

inline constexpr std::string_view AboutProcedure = "About";
inline constexpr int BuildNumber = 174;
inline constexpr std::int32_t BuildDate = 72768; // 22 March 2000
inline constexpr std::string_view BuildDatePicture = "@d17";
inline constexpr std::string_view LogoResource = ":/velmora/images/velmora-logo.png";

// "Velmora 2000 Version 2.2": the product and version the frame set, which both windows show.
std::string VersionLine();

class About final : public ui::WindowManager {
public:
    About();
    ~About() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;

private:
    std::unique_ptr<Ui::About> form_;
};

} // namespace reports
