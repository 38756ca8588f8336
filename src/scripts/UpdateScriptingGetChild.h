#pragma once
// "Advanced Settings": the text a step's target window must contain, picked from the texts of that window's child
// windows (those of the window the step's title matched last) or typed. One window serves the two pickers, which
// differ in the step field they edit.

#include "ui/WindowManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class UpdateScriptingGetChild;
}

namespace platform {
class WindowFinder;
}

namespace scripts {

inline constexpr std::string_view UpdateScriptingGetChildProcedure = "UpdateScriptingGetChild";
inline constexpr std::string_view UpdateScriptingGetChildFocusProcedure = "UpdateScriptingGetChildFocus";

// The texts of the child windows of the window the finder matched last, listed afresh; none without a finder.
std::vector<std::string> ChildWindowTexts(platform::WindowFinder* finder);

class UpdateScriptingGetChild final : public ui::WindowManager {
public:
    // value: the field's text, changed by Close; children: the texts offered.
    UpdateScriptingGetChild(std::string_view procedure, std::string& value, std::vector<std::string> children);
    ~UpdateScriptingGetChild() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;

private:
    std::unique_ptr<Ui::UpdateScriptingGetChild> form_;
    std::string& value_;
    std::vector<std::string> children_;
};

} // namespace scripts
