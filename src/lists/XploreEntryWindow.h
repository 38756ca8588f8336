#pragma once
// The "Attribute" entry window of the header text: a prompt, the text (25 characters) and OK, which answers the
// text; the close box answers nothing.

#include "ui/WindowManager.h"
#include "ui_XploreEntryWindow.h"

#include <optional>
#include <string>
#include <string_view>

namespace lists {

inline constexpr std::string_view XploreEntryWindowProcedure = "XploreEntryWindow";

class XploreEntryWindow final : public ui::WindowManager {
public:
    XploreEntryWindow(std::string_view caption, std::string_view prompt, std::string_view text);
    // The text as it stood on OK; nothing when the window was closed otherwise.
    std::optional<std::string> Answer() const;

protected:
    ui::Level Init() override;

private:
    Ui::XploreEntryWindow form_;
    std::string caption_;
    std::string prompt_;
    std::string text_;
};

} // namespace lists
