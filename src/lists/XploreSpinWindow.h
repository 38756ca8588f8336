#pragma once
// The "Attribute" spin window of a column or list-box command: a prompt, a number and OK. It opens at the mouse,
// and every value the number takes is applied to the list at once; OK or the close box only close it.

#include "lists/XploreDialogs.h"
#include "ui/WindowManager.h"
#include "ui_XploreSpinWindow.h"

#include <functional>
#include <string_view>

namespace lists {

inline constexpr std::string_view XploreSpinWindowProcedure = "XploreSpinWindow";

class XploreSpinWindow final : public ui::WindowManager {
public:
    XploreSpinWindow(SpinRequest request, std::function<void(int)> apply);

protected:
    ui::Level Init() override;

private:
    Ui::XploreSpinWindow form_;
    SpinRequest request_;
    std::function<void(int)> apply_;
};

} // namespace lists
