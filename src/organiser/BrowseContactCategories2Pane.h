#pragma once
// "BrowseContactCategories2Pane": the contact categories on the left, the contacts of the highlighted category on
// the right. Categories go through the category form, contacts through the contact form; a category that
// contacts use can be neither renamed nor deleted. A single-instance window.

#include "organiser/CategoryPanes.h"
#include "ui_BrowseContactCategories2Pane.h"

namespace organiser {

inline constexpr int UpdateCategoriesNumber = 1;
inline constexpr int UpdateContactsOfCategoryNumber = 2;

class BrowseContactCategories2Pane final
    : public CategoryPanes<data::CONTACTCATEGORIES, &data::CONTACTCATEGORIES::ContactCategory, data::CONTACT> {
public:
    BrowseContactCategories2Pane();
    ~BrowseContactCategories2Pane() override;

    ui::BrowseClass& Contacts() { return Rows(); }

protected:
    ui::Level Init() override;
    int RunCategoryForm(int request) override;
    int RunRowForm(int request) override;
    void AddRowColumns(lists::XploreClass& xplore) override;

private:
    Ui::BrowseContactCategories2Pane form_;
};

} // namespace organiser
