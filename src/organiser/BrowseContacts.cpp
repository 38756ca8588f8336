/*
 * Runs the contact list on top of ListWindow: Init opens the files, binds the computed name column
 * and adds the sort orders in tab order, with the column orders after them. Button presses and the
 * pop-up's posted event arrive in TakeAccepted and TakeEvent, which do the window's own work and
 * then pass on to the base. The row browser, the clipboard copy and the e-mail command share the
 * thread's CONTACT buffer, so a command reads the highlighted record into it first.
 */
#include "organiser/BrowseContacts.h"

#include "data/ThreadFiles.h"
#include "lists/XploreEvents.h"
#include "organiser/ContactText.h"
#include "organiser/ContactWords.h"
#include "organiser/KeepControlsShown.h"
#include "organiser/UpdateContacts.h"
#include "organiser/UpdateMessages.h"
#include "runtime/SqliteFile.h"
#include "ui/ButtonMenuItems.h"
#include "ui/ProcedureRegistry.h"

#include <QClipboard>
#include <QGuiApplication>

namespace organiser {

namespace {
ui::ProcedureRegistration registration(BrowseContactsProcedure, &ui::WindowProcedure<BrowseContacts>);

constexpr int MinimumWidth = 380;
constexpr int MinimumHeight = 180;
// Counts from zero: the seven orders with entry locators take tabs 0 to 6, so the category order
// added after them is tab 7. It has to change with the orders in Init.
constexpr int CategoryTab = 7;
// One name serves as the binding, the range limit and the reset field in Init, and these must
// agree.
constexpr std::string_view CategoryRange = "CC:ContactCategory";

data::CONTACT& contact() {
    return data::ThreadFiles().record<data::CONTACT>();
}

} // namespace

// The contact browse: the order follows the tab unless a header sort is on; a row gets its name and company.
class BrowseContacts::Browser final : public TabOrderBrowse {
public:
    explicit Browser(BrowseContacts& window) : TabOrderBrowse(window), window_(window) {}

protected:
    // The name is worked out before the base fills the row, since the NameAndCompany column reads
    // this one shared string.
    void SetQueueRecord(ui::ListRow& row) override {
        window_.nameAndCompany_ = NameAndCompany(contact());
        BrowseClass::SetQueueRecord(row);
    }

private:
    BrowseContacts& window_;
};

// The menu is built by a callback rather than once here, so the e-mail item's enabled state comes
// from the record count at the time of the call.
BrowseContacts::BrowseContacts()
    : ListWindow(std::string(BrowseContactsProcedure), ContactOrders), browse_(std::make_unique<Browser>(*this)),
      xplore_(std::make_unique<lists::ButtonListEnhancement>([this] { return popupItems(); })) {}

BrowseContacts::~BrowseContacts() = default;

ui::BrowseClass& BrowseContacts::Browse() {
    return *browse_;
}

lists::XploreClass& BrowseContacts::Xplore() {
    return *xplore_;
}

std::vector<ui::MenuItem> BrowseContacts::popupItems() const {
    std::vector<ui::MenuItem> items =
        ui::ButtonMenuItems({nullptr, form_.CopyToClipboardButton, nullptr, form_.CopyButton});
    ui::MenuItem email;
    email.name = "EML";
    email.text = "Email...";
    email.event = EmailContactEvent;
    email.enabled = browse_->Records() > 0;
    // Goes in before the last item: with items a, b and c it lands between b and c. The list must
    // hold at least one item, as there is no position before the end of an empty one.
    items.insert(items.end() - 1, email);
    return items;
}

ui::Level BrowseContacts::Init() {
    if (ui::Level level = StartList(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::CONTACT>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    files.Access<data::CONTACTCATEGORIES>().Open();
    // Reached only after the contact file has opened; the early returns above leave without this
    // call.
    FilesOpened();

    Open(form_);
    FollowTabs(form_.Sheet, form_.List, xplore_.get());
    SetMinimumSize(MinimumWidth, MinimumHeight);
    KeepControlsShown(Window());
    // The cast is to a reference, so a contact file of any other type throws std::bad_cast here
    // instead of giving a null.
    browse_->Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::CONTACT>()), *form_.List, form_.List);
    runtime::ExpressionBindings& names = browse_->Bindings();
    names.bind("NameAndCompany", &nameAndCompany_);
    // Ties the range to the field in the category record buffer, so the Category tab lists
    // contacts of whichever category that buffer holds.
    names.bind(CategoryRange, files.record<data::CONTACTCATEGORIES>().ContactCategory);
    if (!form_.List->Attach(*this, *browse_))
        return ui::Level::Fatal;

    xplore_->Init(*this, *browse_, *form_.List, lists::SortMark::Underline);
    xplore_->AddField({"NameAndCompany", "Name and company", false});
    lists::XploreField category{"C_:ContactCategory", "Contact category", true, ui::LocatorKind::Step};
    category.graph = true;
    xplore_->AddField(category);
    xplore_->AddField({"C_:WorkDayPhone", "Business phone", true, ui::LocatorKind::Step});
    xplore_->AddField({"C_:HomeEveningPhone", "Home phone", true, ui::LocatorKind::Step});
    xplore_->AddField({"C_:Fax", "Fax number", true, ui::LocatorKind::Step});
    xplore_->AddField({"C_:Email", "E-mail address", true, ui::LocatorKind::Step});
    xplore_->AddField({"C_:AddressLine1", "Address line 1", true, ui::LocatorKind::Step});
    xplore_->AddField({"C_:AddressLine2", "Address line 2", true, ui::LocatorKind::Step});
    xplore_->AddField({"C_:AddressLine3", "Address line 3", true, ui::LocatorKind::Step});
    xplore_->AddField({"C_:PostalCode", "Postal code", true, ui::LocatorKind::Step});
    for (const char* hidden : {"C_:ClientID", "C_:FirstName", "C_:LastName", "C_:Company"})
        xplore_->AddField({hidden, hidden, false});

    using C = data::CONTACT;
    const std::pair<int, QLineEdit*> orders[] = {
        {C::KeyLastName, form_.LocateEntry1},  {C::KeyFirstName, form_.LocateEntry2},
        {C::KeyCompany, form_.LocateEntry3},   {C::KeyWorkPhone, form_.LocateEntry4},
        {C::KeyHomePhone, form_.LocateEntry5}, {C::KeyFaxNumber, form_.LocateEntry6},
        {C::KeyEmail, form_.LocateEntry7}};
    // The locator call names no order and belongs to the one just added, so the two calls stay
    // paired. The table must keep the order of the tabs: KeyLastName is tab 0 and KeyEmail is tab
    // 6.
    for (const auto& [key, entry] : orders) {
        browse_->AddSortOrder(key, ui::StepKind::String);
        browse_->AddLocator(ui::LocatorKind::Entry, entry);
    }
    browse_->AddSortOrder(C::KeyCategory, ui::StepKind::String);
    browse_->AddRange("C_:ContactCategory", CategoryRange);
    browse_->AddLocator(ui::LocatorKind::Step);
    browse_->AddResetField(CategoryRange);
    // The column orders come after the eight tab orders, which thereby keep positions 0 to 7.
    xplore_->AddAllColumnSortOrders();

    browse_->SetAskProcedure(UpdateContactsNumber);
    browse_->SetUpdateControls(form_.NewButton, form_.EditButton, form_.DeleteButton);
    browse_->SetCopyControl(form_.CopyButton);
    OfferSelect(*browse_, form_.SelectButton);
    SetCancelControl(form_.CloseButton);
    Select(form_.List);
    return ui::Level::Benign;
}

void BrowseContacts::CloseFiles() {
    data::QvFileSet& files = data::ThreadFiles();
    files.Access<data::CONTACTCATEGORIES>().Close();
    files.Relate<data::CONTACT>().Close();
}

int BrowseContacts::Run(int number, int request) {
    // An unknown number is answered as a cancelled request, and no form opens.
    if (number != UpdateContactsNumber)
        return ui::RequestCancelled;
    // Copy arrives as an insert with the global copy flag set; the form is told of a copy only
    // when both hold.
    return ui::CallForm<UpdateContacts>(request, request == ui::InsertRecord && ui::GlobalCopy());
}

void BrowseContacts::copyToClipboard() {
    // With no rows the buffer is blanked first, so the clipboard gets the block of an empty
    // contact and not that of a record left from earlier.
    if (browse_->Records() > 0)
        browse_->UpdateViewRecord();
    else
        contact() = {};
    QGuiApplication::clipboard()->setText(QString::fromStdString(AddressBlock(contact())));
}

void BrowseContacts::emailContact() {
    // An empty list or a failed read ends here, before the global request is touched, so no
    // message is started with a stale ClientID.
    if (browse_->Records() == 0 || browse_->UpdateViewRecord() != runtime::ErrorCode::NoError)
        return;
    // The request travels in a global, so it is set before the call.
    ui::GlobalRequest() = ui::InsertRecord;
    ui::CallProcedure<UpdateMessages>(std::int32_t(contact().ClientID));
    Select(form_.List);
}

void BrowseContacts::selectCategory() {
    ui::GlobalRequest() = ui::SelectRecord;
    // The response is looked at only after a call that succeeded. A cancelled choice leaves the
    // tab where it was, but the list is reset either way.
    if (ui::ProcedureRegistry::global().call(SelectContactCategoriesProcedure) &&
        ui::GlobalResponse() == ui::RequestCompleted)
        form_.Sheet->setCurrentIndex(CategoryTab);
    Reset(true);
}

ui::Level BrowseContacts::TakeEvent() {
    if (Event() == EmailContactEvent)
        emailContact();
    return ListWindow::TakeEvent();
}

ui::Level BrowseContacts::TakeAccepted() {
    QObject* control = Field();
    if (control == form_.CopyToClipboardButton) {
        copyToClipboard();
    } else if (control == form_.SelectCategoryButton) {
        selectCategory();
    } else if (control == form_.PrintButton) {
        Post(lists::event::PrintAll, form_.List); // the list enhancement takes only its own list's events
        Select(form_.List);
    }
    return ListWindow::TakeAccepted();
}

} // namespace organiser
