#pragma once
// An organiser list over one data file: single-instance unless called to select (it is then a pick list whose
// Select button hands the highlighted row back), its order chosen by tab unless a column header's sort is on.

#include "desktop/KTBrowseClass.h"
#include "lists/XploreClass.h"
#include "organiser/FileWindow.h"
#include "organiser/KeepControlsShown.h"
#include "runtime/SqliteFile.h"
#include "ui/BrowseClass.h"

#include <QTabWidget>

#include <string>

namespace organiser {

class ListWindow : public FileWindow {
public:
    // The order in force: a header sort's, else the current tab's (tab n stands for order n + 1).
    int ListOrder() const;

protected:
    explicit ListWindow(std::string procedure, int tabOrders = 0);

    // The single-instance check (none when called to select, unless single even then) and the window manager's
    // own start.
    ui::Level StartList(bool singleWhenSelecting = false);
    // The window at its smallest size, with its list showing the file through the browse.
    template <class Form>
    bool OpenList(Form& form, ui::BrowseClass& browse, runtime::DataFile& file, int minimumWidth, int minimumHeight) {
        Open(form);
        SetMinimumSize(minimumWidth, minimumHeight);
        KeepControlsShown(Window());
        browse.Init(dynamic_cast<runtime::SqliteFile&>(file), *form.List, form.List);
        return form.List->Attach(*this, browse);
    }
    // Called to select, the Select button hands the row back; otherwise it is hidden.
    void OfferSelect(ui::BrowseClass& browse, QWidget* selectButton);
    // The tabs over the list, coloured as in every window: a new tab goes back to the list, and where the tabs choose
    // the order (xplore given) it clears a header sort and reads the list again in the tab's order.
    void FollowTabs(QTabWidget* sheet, QWidget* list, lists::XploreClass* xplore = nullptr);
    // What else a new tab shows, before the list is read again.
    virtual void ShowTab() {}

    ui::Level TakeNewSelection() override;

private:
    int tabOrders_;
    QTabWidget* sheet_ = nullptr;
    QWidget* list_ = nullptr;
    lists::XploreClass* xplore_ = nullptr;
};

// A list's browse whose order is its window's ListOrder.
class TabOrderBrowse : public desktop::KTBrowseClass {
public:
    explicit TabOrderBrowse(const ListWindow& window) : window_(window) {}

protected:
    bool ResetSort(bool) override { return SetSort(window_.ListOrder()); }

private:
    const ListWindow& window_;
};

} // namespace organiser
