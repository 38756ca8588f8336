#pragma once
// "BrowseClipboardCategories": the clipboard categories on the left, the saved entries of the highlighted category
// on the right. Categories go through the category form, entries through the entry form; renaming a category
// renames it in its entries, and one that entries use cannot be deleted. A single-instance window.

#include "lists/XploreClass.h"
#include "ui/BrowseClass.h"
#include "ui/WindowManager.h"
#include "ui_BrowseClipboardCategories.h"

#include <memory>
#include <string>

namespace organiser {

class BrowseClipboardCategories final : public ui::WindowManager {
public:
    BrowseClipboardCategories();
    ~BrowseClipboardCategories() override;

    using WindowManager::Run;
    int Run(int number, int request) override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeWindowEvent() override;

private:
    class EntryBrowser;

    Ui::BrowseClipboardCategories form_;
    ui::BrowseClass categories_;
    std::unique_ptr<EntryBrowser> entries_;
    lists::XploreClass categoryXplore_;
    lists::XploreClass entryXplore_;
    std::string contents_; // the entry row being filled
    bool filesOpen_ = false;
};

} // namespace organiser
