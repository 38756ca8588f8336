#pragma once
// "Script Templates": the script templates by description, with their form for New, Copy, Edit and Delete and their
// printed steps. From the setup menu it keeps the list on a thread of its own (one such window); from a task's
// script list it runs on that list's thread to choose the template to insert ("&Select"). Which steps a window
// edits is its own business: opening this list changes no other window's steps. The columns sort, the list keeps its
// layout, and its pop-up menu offers the list's buttons.

#include "desktop/KTBrowseClass.h"
#include "ui/WindowManager.h"

#include <memory>
#include <string_view>

namespace Ui {
class BrowseScriptTemplates;
}

namespace lists {
class XploreClass;
}

namespace scripts {

class ScriptListEnhancement;

inline constexpr std::string_view BrowseScriptTemplatesProcedure = "BrowseScriptTemplates";

class BrowseScriptTemplates final : public ui::WindowManager {
public:
    BrowseScriptTemplates();
    ~BrowseScriptTemplates() override;

    using WindowManager::Run;
    int Run(int number, int request) override;
    ui::BrowseClass& Browse() { return browse_; }
    lists::XploreClass& ListEnhancement();

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeWindowEvent() override;

private:
    std::unique_ptr<Ui::BrowseScriptTemplates> form_;
    desktop::KTBrowseClass browse_;
    std::unique_ptr<ScriptListEnhancement> xplore_;
    bool opened_ = false;
};

} // namespace scripts
