#pragma once
// "BrowseContactCategories2Pane": the contact categories on the left, the contacts of the highlighted category on
// the right. Categories go through the category form, contacts through the contact form; a category that
// contacts use can be neither renamed nor deleted. A single-instance window.

#include "lists/XploreClass.h"
#include "ui/BrowseClass.h"
#include "ui/WindowManager.h"
#include "ui_BrowseContactCategories2Pane.h"

namespace organiser {

inline constexpr int UpdateCategoriesNumber = 1;
inline constexpr int UpdateContactsOfCategoryNumber = 2;

class BrowseContactCategories2Pane final : public ui::WindowManager {
public:
    BrowseContactCategories2Pane();
    ~BrowseContactCategories2Pane() override;

    using WindowManager::Run;
    int Run(int number, int request) override;

    ui::BrowseClass& Categories() { return categories_; }
    ui::BrowseClass& Contacts() { return contacts_; }

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeEvent() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeWindowEvent() override;

private:
    Ui::BrowseContactCategories2Pane form_;
    ui::BrowseClass categories_;
    ui::BrowseClass contacts_;
    lists::XploreClass categoryXplore_;
    lists::XploreClass contactXplore_;
    bool copy_ = false;
    bool filesOpen_ = false;
};

} // namespace organiser
