/*
 * Gives list windows their common start, order and tab handling. StartList checks for a running
 * instance before the window manager starts; FollowTabs then stores the sheet, list and header
 * sort that ListOrder and TakeNewSelection read. Until it has run those pointers are null and
 * ListOrder answers 1.
 */
#include "organiser/ListWindow.h"

#include "desktop/ColourTabClass.h"

namespace organiser {

ListWindow::ListWindow(std::string procedure, int tabOrders)
    : FileWindow(std::move(procedure)), tabOrders_(tabOrders) {}

int ListWindow::ListOrder() const {
    if (const int header = xplore_ ? xplore_->Order() : 0)
        return header;
    const int tab = sheet_ ? sheet_->currentIndex() : 0;
    // With tabOrders_ at 3, tab 2 gives order 3; tab 3, or the -1 of a sheet without pages, gives
    // order 1.
    return tab >= 0 && tab < tabOrders_ ? tab + 1 : 1;
}

ui::Level ListWindow::StartList(bool singleWhenSelecting) {
    if ((singleWhenSelecting || ui::GlobalRequest() != ui::SelectRecord) && SingleInstance() == ui::Level::Fatal)
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    // Cleared so that a procedure called later does not take this window's request as its own.
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    return ui::Level::Benign;
}

void ListWindow::OfferSelect(ui::BrowseClass& browse, QWidget* selectButton) {
    if (Request() == ui::SelectRecord) {
        browse.SetSelectControl(selectButton);
        browse.SetSelecting(true);
    } else {
        selectButton->hide();
    }
}

void ListWindow::FollowTabs(QTabWidget* sheet, QWidget* list, lists::XploreClass* xplore) {
    sheet_ = sheet;
    list_ = list;
    xplore_ = xplore;
    desktop::ColourTabClass::ColourWindow(*Window());
}

ui::Level ListWindow::TakeNewSelection() {
    if (sheet_ && Field() == sheet_) {
        if (xplore_) {
            // A tab puts its own order in force again.
            if (xplore_->Order() != 0)
                xplore_->ClearSort();
            ShowTab();
            Reset(true);
        }
        Select(list_);
    }
    return FileWindow::TakeNewSelection();
}

} // namespace organiser
