#pragma once
// "BrowseHotKeys": the hot-key definitions by key or by description, with the hot-key form behind New, Edit and
// Delete (deleting a Task hot key deletes its task, after the question).

#include "desktop/ColourTabClass.h"
#include "lists/XploreClass.h"
#include "ui/BrowseClass.h"
#include "ui/WindowManager.h"
#include "ui_BrowseHotKeys.h"

#include <memory>

namespace organiser {

inline constexpr std::string_view BrowseHotKeysProcedure = "BrowseHotKeys";

class BrowseHotKeys final : public ui::WindowManager {
public:
    BrowseHotKeys();
    ~BrowseHotKeys() override;

    using WindowManager::Run;
    int Run(int number, int request) override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeWindowEvent() override;

private:
    class Browser;

    int tabOrder() const;

    Ui::BrowseHotKeys form_;
    std::unique_ptr<Browser> browse_;
    lists::XploreClass xplore_;
    desktop::ColourTabClass colourTabs_;
    bool filesOpen_ = false;
};

} // namespace organiser
