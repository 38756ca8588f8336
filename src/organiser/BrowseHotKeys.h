#pragma once
// "BrowseHotKeys": the hot-key definitions by key or by description, with the hot-key form behind New, Edit and
// Delete (deleting a Task hot key deletes its task, after the question).

#include "desktop/ColourTabClass.h"
#include "organiser/ListWindow.h"
#include "ui_BrowseHotKeys.h"

namespace organiser {

inline constexpr std::string_view BrowseHotKeysProcedure = "BrowseHotKeys";

class BrowseHotKeys final : public ListWindow {
public:
    BrowseHotKeys();
    ~BrowseHotKeys() override;

    using WindowManager::Run;
    int Run(int number, int request) override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    void CloseFiles() override;
    void ShowTab() override;

private:
    Ui::BrowseHotKeys form_;
    TabOrderBrowse browse_{*this};
    lists::XploreClass xplore_;
    desktop::ColourTabClass colourTabs_;
};

} // namespace organiser
