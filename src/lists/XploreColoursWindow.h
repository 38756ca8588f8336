#pragma once
// "Column Colors": the four colours of a column, each a drop list of the seventeen colour names under "Normal" and
// "Selected", "Background" and "Text". A name chosen is applied to the column at once; "&Reset" puts all four back
// to "None"; "&OK" or the close box only close the window.

#include "ui/WindowManager.h"
#include "ui_XploreColoursWindow.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace lists {

inline constexpr std::string_view XploreColoursWindowProcedure = "XploreColoursWindow";

class XploreColoursWindow final : public ui::WindowManager {
public:
    // The colours in the order the list keeps them: normal text, normal background, selected text, selected
    // background.
    using Colours = std::array<int, 4>;
    XploreColoursWindow(std::string_view caption, Colours colours, std::function<void(const Colours&)> apply);

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    std::array<QComboBox*, 4> lists() const;

    Ui::XploreColoursWindow form_;
    std::string caption_;
    Colours colours_;
    std::function<void(const Colours&)> apply_;
};

} // namespace lists
