#pragma once
// "BrowseClipboard": the clipboard saver's list. A single-instance window of the saved clipboard entries by date,
// by content, by category or only the kept ones, narrowed by a query when one is set and read again now and then
// so new captures appear. An entry goes back on the clipboard, is viewed, added, changed or deleted on the entry
// form, marked to keep, or has the links and paths in its text started (paths only once the user confirmed them).

#include "lists/XploreClass.h"
#include "organiser/ClipRun.h"
#include "ui/BrowseClass.h"
#include "ui/WindowManager.h"
#include "ui_BrowseClipboard.h"

#include <functional>
#include <memory>
#include <string>

namespace print {
class QueryBuilder;
}

namespace organiser {

inline constexpr int UpdateClipboardNumber = 1;

// Starts one confirmed target: links and shortcuts through the desktop's opener, programs as programs. Tests put
// their own in place; answers the one replaced.
using ClipTargetStarter = std::function<void(const ClipTarget&)>;
ClipTargetStarter SetClipTargetStarter(ClipTargetStarter starter);

class BrowseClipboard final : public ui::WindowManager {
public:
    BrowseClipboard();
    ~BrowseClipboard() override;

    using WindowManager::Run;
    int Run(int number, int request) override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeEvent() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeWindowEvent() override;

private:
    class Browser;

    int tabOrder() const;
    bool loadHighlighted();
    std::string contents() const;
    void copyToClipboard();
    void view();
    void remove();
    void toggleKeep();
    void runTargets();
    void query();
    void resetQuery();
    void enableCommands();

    Ui::BrowseClipboard form_;
    std::unique_ptr<Browser> browse_;
    lists::XploreClass xplore_;
    std::unique_ptr<print::QueryBuilder> queryBuilder_;
    std::string queryFilter_;
    std::string keepIcon_;
    std::string contents_; // the row being filled
    int ticks_ = 0;
    bool filesOpen_ = false;
};

} // namespace organiser
