#pragma once
// "BrowseClipboard": the clipboard saver's list. A single-instance window of the saved clipboard entries by date,
// by content, by category or only the kept ones, narrowed by a query when one is set and read again now and then
// so new captures appear. An entry goes back on the clipboard, is viewed, added, changed or deleted on the entry
// form, marked to keep, or has the links and paths in its text started (paths only once the user confirmed them).

#include "lists/ButtonListEnhancement.h"
#include "organiser/ClipRun.h"
#include "organiser/ListWindow.h"
#include "platform/WindowsErrorCode.h"
#include "runtime/SqliteConnection.h"
#include "ui/BrowseClass.h"
#include "ui_BrowseClipboard.h"

#include <functional>
#include <memory>
#include <string>

namespace print {
class QueryBuilder;
}

namespace organiser {

inline constexpr int UpdateClipboardNumber = 1;

// Starts one confirmed target: links and shortcuts through the desktop's opener, programs as programs; answers 0,
// or the error code of a start that failed. Tests put their own in place; answers the one replaced.
using ClipTargetStarter = std::function<platform::WindowsErrorCode(const ClipTarget&)>;
ClipTargetStarter SetClipTargetStarter(ClipTargetStarter starter);

class BrowseClipboard final : public ListWindow {
public:
    BrowseClipboard();
    ~BrowseClipboard() override;

    using WindowManager::Run;
    int Run(int number, int request) override;

    // The list enhancement: its pop-up menu leads with New, Edit, Delete, Query, Reset and Copy to Clipboard.
    lists::XploreClass& ListEnhancement();

protected:
    ui::Level Init() override;
    void CloseFiles() override;
    ui::Level TakeEvent() override;
    ui::Level TakeAccepted() override;

private:
    class Browser;

    bool loadHighlighted();
    std::string contents() const;
    void copyToClipboard();
    void remove();
    void toggleKeep();
    void runTargets();
    void query();
    void resetQuery();
    void enableCommands();
    std::vector<ui::MenuItem> popupItems() const;
    // Whether the entries were written (by the capture or another window) since the list last read them.
    bool entriesChanged();

    Ui::BrowseClipboard form_;
    std::unique_ptr<Browser> browse_;
    std::unique_ptr<lists::ButtonListEnhancement> xplore_;
    std::unique_ptr<print::QueryBuilder> queryBuilder_;
    std::string queryFilter_;
    std::string keepIcon_;
    std::string contents_;       // the row being filled
    std::int32_t keptValue_ = 1; // the range of the kept entries' order
    runtime::SqliteConnection::Stamp seen_;
    int ticks_ = 0;
};

} // namespace organiser
