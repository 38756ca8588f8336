#pragma once
// "Scripting - ...": the steps of the task in the caller's SCHEDULE buffer, where the user builds its script: new,
// copy, edit and delete steps through the step editor, the four moves, a template inserted with its token prompts,
// the whole script as text (in its window, or to and from the clipboard), script files in and out, clear and print.
// The columns sort within the task's steps and the list keeps its layout; its pop-up menu offers the main buttons.
// The task's record is read, never written: the window keeps its own copy of what it shows. One list a task: asking
// again for a task whose list is open brings that list forward; another task's list opens beside it.

#include "scripts/ScriptStepList.h"
#include "ui/WindowManager.h"

#include <memory>
#include <string>
#include <string_view>

namespace Ui {
class BrowseScripting;
}
namespace platform {
class Clipboard;
}
namespace lists {
class XploreClass;
}

namespace scripts {

inline constexpr std::string_view BrowseScriptingProcedure = "BrowseScripting";
inline constexpr std::string_view BrowseScriptingTitle = "Scripting - ";

class ScriptListEnhancement;

class BrowseScripting final : public ui::WindowManager {
public:
    explicit BrowseScripting(platform::Clipboard& clipboard);
    ~BrowseScripting() override;

    using WindowManager::Run;
    int Run(int number, int request) override;
    data::LONG TaskId() const { return taskId_; }
    ScriptStepList& Steps() { return steps_; }
    lists::XploreClass& ListEnhancement();

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeWindowEvent() override;

private:
    void refresh();
    void insertTemplate();
    void scriptToClipboard();
    void clipboardToScript();

    std::unique_ptr<Ui::BrowseScripting> form_;
    ScriptStepList steps_;
    std::unique_ptr<ScriptListEnhancement> xplore_;
    platform::Clipboard& clipboard_;
    data::LONG taskId_ = 0;
    bool listed_ = false;
    bool opened_ = false;
};

} // namespace scripts
