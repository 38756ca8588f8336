#pragma once
// "BrowseClipboardCategories": the clipboard categories on the left, the saved entries of the highlighted category
// on the right. Categories go through the category form, entries through the entry form; renaming a category
// renames it in its entries, and one that entries use cannot be deleted. A single-instance window.

#include "organiser/CategoryPanes.h"
#include "ui_BrowseClipboardCategories.h"

#include <cstddef>
#include <string>

namespace organiser {

// The entries of the highlighted category, each row with its text.
class ClipboardEntryBrowser final : public desktop::KTBrowseClass {
public:
    std::string contents; // the entry row being filled
    std::size_t memo = 0;

protected:
    void SetQueueRecord(ui::ListRow& row) override;
};

class BrowseClipboardCategories final
    : public CategoryPanes<data::CLIPBOARDCATEGORIES, &data::CLIPBOARDCATEGORIES::Category, data::CLIPBOARD,
                           ClipboardEntryBrowser> {
public:
    BrowseClipboardCategories();
    ~BrowseClipboardCategories() override;

protected:
    ui::Level Init() override;
    int RunCategoryForm(int request) override;
    int RunRowForm(int request) override;
    void BindRowNames(runtime::ExpressionBindings& bindings) override;
    void AddRowColumns(lists::XploreClass& xplore) override;

private:
    Ui::BrowseClipboardCategories form_;
};

} // namespace organiser
