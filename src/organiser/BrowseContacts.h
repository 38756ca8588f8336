#pragma once
// "BrowseContacts": the address book. A single-instance list window of every contact in eight orders chosen by
// tab, each with its locator (the Category tab shows the contacts of the category last chosen), with the contact
// form behind New, Cop&y, Edit and Delete, the address block to the clipboard, a new message to the contact and
// the list printed. Called to select, it is a pick list on its caller's thread that leaves the chosen contact in
// the CONTACT buffer with RequestCompleted.

#include "lists/ButtonListEnhancement.h"
#include "organiser/ListWindow.h"
#include "ui/BrowseClass.h"
#include "ui_BrowseContacts.h"

#include <memory>
#include <string>
#include <vector>

namespace organiser {

inline constexpr int UpdateContactsNumber = 1;
inline constexpr int ContactOrders = 8;
// The pop-up's "Email...": a new message to the highlighted contact.
inline constexpr int EmailContactEvent = 1545;

class BrowseContacts final : public ListWindow {
public:
    BrowseContacts();
    ~BrowseContacts() override;

    using WindowManager::Run;
    int Run(int number, int request) override;

    ui::BrowseClass& Browse();
    lists::XploreClass& Xplore();

protected:
    ui::Level Init() override;
    void CloseFiles() override;
    ui::Level TakeEvent() override;
    ui::Level TakeAccepted() override;

private:
    class Browser;

    std::vector<ui::MenuItem> popupItems() const;
    void copyToClipboard();
    void emailContact();
    void selectCategory();

    Ui::BrowseContacts form_;
    std::unique_ptr<Browser> browse_;
    std::unique_ptr<lists::ButtonListEnhancement> xplore_;
    std::string nameAndCompany_;
};

} // namespace organiser
