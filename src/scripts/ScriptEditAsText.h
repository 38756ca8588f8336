#pragma once
// "Scripting:  Edit As Text": the current task's whole script as text in one edit box, stored back as steps on OK
// only. The text is never cut, whatever its length. Line ends are LF in the box and on the clipboard and CR LF in the
// text form, whatever the clipboard held.

#include "ui/WindowManager.h"

#include <memory>
#include <string>

namespace Ui {
class ScriptEditAsText;
}
namespace platform {
class Clipboard;
}

namespace scripts {

class ScriptSteps;

inline constexpr std::string_view ScriptEditAsTextProcedure = "ScriptEditAsText";

class ScriptEditAsText final : public ui::WindowManager {
public:
    // The steps of the task in the thread's SCHEDULE buffer, from store.
    ScriptEditAsText(ScriptSteps& store, platform::Clipboard& clipboard);
    ~ScriptEditAsText() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;

private:
    std::unique_ptr<Ui::ScriptEditAsText> form_;
    ScriptSteps& store_;
    platform::Clipboard& clipboard_;
    std::int32_t taskId_ = 0;
    std::string text_;
};

} // namespace scripts
