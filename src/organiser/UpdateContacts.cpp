/*
 * Edits one contact together with its detail rows and, when wanted, a reminder task about it. Init
 * primes the contact first, because its ClientID ties the detail rows to it, and then binds the
 * controls to the contact buffer and to reminderValues_. Detail rows go through details_ while the
 * form is still open, so Kill has to remove them again when a new contact is not saved.
 * TakeAccepted sends each button to its method, and TakeCompleted adds the reminder after the
 * contact itself is complete. The loading_ flag keeps changes made by the code from being taken
 * for edits by the user.
 */
#include "organiser/UpdateContacts.h"

#include "common/FormatDate.h"
#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "desktop/ColourTabClass.h"
#include "organiser/ContactDetailRows.h"
#include "organiser/ContactWords.h"
#include "organiser/KeepControlsShown.h"
#include "runtime/FixedText.h"
#include "schedule/TaskWords.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/ProcedureRegistry.h"
#include "ui/TextLimit.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

namespace organiser {

namespace {
ui::ProcedureRegistration registration(UpdateContactsProcedure, &ui::WindowProcedure<UpdateContacts>);

constexpr int MinimumWidth = 331;
constexpr int MinimumHeight = 180;
constexpr std::string_view InsertTitle = "New Contact";
constexpr std::string_view ChangeTitle = "Edit Contact";
constexpr std::string_view CalendarTitle = "Select Starting Date";
constexpr std::string_view CalendarMode = "None";
constexpr std::string_view DatePromptRequired = "Next Date to Perform Task";
constexpr std::string_view TimePromptRequired = "Next Time to Perform Task";
constexpr std::string_view LastNameRequired = "Last Name";
constexpr std::string_view TimePicture = "@t7b";
constexpr std::string_view SelectPrefix = "Select ";
constexpr int BasicTab = 0;
constexpr int DetailsTab = 1;
constexpr int ScheduleTab = 3;
constexpr int LabelColumn = 0;
constexpr int ValueColumn = 1;
// The label cell carries the Sequence of its row under this role, so commands find the stored row
// by that number and not by its position in the table.
constexpr int SequenceRole = Qt::UserRole + 1;

data::CONTACT& contact() {
    return data::ThreadFiles().record<data::CONTACT>();
}

// Puts "@" before and "b" after the user's picture: a picture "d6" would become "@d6b".
std::string datePicture() {
    return "@" + engine::DatePicture(runtime::text(data::ThreadGlobals().GLO.DateFormat)) + "b";
}

} // namespace

// The contact file as the form's primary file: a copy keeps every value of the buffer but the new number.
class UpdateContacts::Primary final : public ui::RelationPrimaryFile {
public:
    Primary(runtime::RelationManager& relation, bool keepBuffer)
        : RelationPrimaryFile(relation), keepBuffer_(keepBuffer) {}

    // The member chosen at construction decides here, not the argument. Without it the call goes
    // straight to the base class.
    ui::Level PrimeRecord(bool keepBuffer) override {
        if (!keepBuffer_)
            return RelationPrimaryFile::PrimeRecord(keepBuffer);
        data::QvFileSet& files = data::ThreadFiles();
        // A full copy is taken before priming, because priming works on this same buffer.
        const data::CONTACT copied = files.record<data::CONTACT>();
        const ui::Level level = RelationPrimaryFile::PrimeRecord(true);
        data::CONTACT& record = files.record<data::CONTACT>();
        const data::LONG number = record.ClientID;
        // The copy overwrites the whole record, the new number included, so that number is saved
        // before and set again after. Copying contact 12 when priming gives 40 leaves the values
        // of 12 under ClientID 40.
        record = copied;
        record.ClientID = number;
        return level;
    }

private:
    bool keepBuffer_;
};

UpdateContacts::UpdateContacts(bool keepBuffer)
    : ViewableForm(std::string(UpdateContactsProcedure), {InsertTitle, ChangeTitle, {}}), keepBuffer_(keepBuffer) {}

UpdateContacts::~UpdateContacts() = default;

ui::Level UpdateContacts::Init() {
    data::QvFileSet& files = data::ThreadFiles();
    // A reference to the global itself: the insert request written below is what StartViewable
    // then finds.
    int& request = ui::GlobalRequest();
    // A call without a request means a new contact with a reminder. An explicit insert starts
    // without one, and the reminder button can still add it.
    if (request == 0) {
        reminder_ = true;
        request = ui::InsertRecord;
    }
    reminderValues_ = ReminderDefaults(files.clock().now());
    if (ui::Level level = StartViewable(); level != ui::Level::Benign)
        return level;

    if (files.Relate<data::CONTACT>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    FilesOpened();
    files.Relate<data::HOLIDAYS>().Open();
    files.Access<data::CONTACTCATEGORIES>().Open();
    files.Access<data::CONTACTDETAILS>().Open();
    details_ = std::make_unique<ContactDetailRows>(files);
    primary_ = std::make_unique<Primary>(files.Relate<data::CONTACT>(), keepBuffer_);
    SetPrimary(primary_.get());
    if (PrimeUpdate() != ui::Level::Benign)
        return ui::Level::Fatal;
    // Read after priming, when a new contact has its number. The calls on the detail rows use this
    // kept value, the cleanup in Kill included.
    clientId_ = contact().ClientID;

    Open(form_);
    desktop::ColourTabClass::ColourWindow(*Window());
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    KeepControlsShown(Window());
    for (std::string_view choice : DefaultContactChoices)
        form_.DefaultContactList->addItem(QString::fromStdString(std::string(choice)));
    QStyle* style = QApplication::style();
    form_.MoveUpButton->setIcon(style->standardIcon(QStyle::SP_ArrowUp));
    form_.MoveTopButton->setIcon(style->standardIcon(QStyle::SP_MediaSkipBackward));
    form_.MoveDownButton->setIcon(style->standardIcon(QStyle::SP_ArrowDown));
    form_.MoveBottomButton->setIcon(style->standardIcon(QStyle::SP_MediaSkipForward));
    form_.ReminderButton->setIcon(style->standardIcon(QStyle::SP_FileDialogDetailedView));
    form_.DetailList->setHorizontalHeaderLabels({"Label", "Value"});
    form_.DetailList->horizontalHeader()->setStretchLastSection(true);
    form_.DetailList->verticalHeader()->hide();
    form_.DetailList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::AnyKeyPressed);
    // The limits are the sizes of the record's fields in bytes, in column order: label, then
    // value.
    ui::LimitCellTexts(form_.DetailList,
                       {sizeof(data::CONTACTDETAILS::DataLabel), sizeof(data::CONTACTDETAILS::DataValue)});
    // The signal also fires when code fills or corrects cells, which is why detailEdited looks at
    // loading_ first.
    QObject::connect(form_.DetailList, &QTableWidget::cellChanged, form_.DetailList,
                     [this](int row, int column) { detailEdited(row, column); });
    // The lookup button speaks for its entry.
    for (auto [button, entry] : {std::pair{form_.CategoryButton, static_cast<QWidget*>(form_.CategoryEntry)},
                                 std::pair{form_.DateButton, static_cast<QWidget*>(form_.DateEntry)}})
        if (button->toolTip().isEmpty() && !entry->toolTip().isEmpty())
            button->setToolTip(QString::fromStdString(std::string(SelectPrefix)) + entry->toolTip());
    // The calendar service may be absent; the button is then hidden, and TakeAccepted tests the
    // service again before calling it.
    if (!engine::programServices().calendar)
        form_.DateButton->hide();
    bindFields();

    if (!reminder_)
        form_.Sheet->setTabVisible(ScheduleTab, false);
    // The hints belong to the guided entry of a new contact; changing a contact or adding one
    // without a reminder does not show them.
    const bool hints = reminder_ && Request() == ui::InsertRecord;
    for (QWidget* hint : {form_.BasicHint, form_.DetailsHint, form_.NotesHint})
        hint->setVisible(hints);
    // The wizard gets the real request only with a reminder; otherwise it is given ChangeRecord,
    // even when the form adds a contact.
    wizard_.Init(*this, form_.Sheet, form_.BackButton, form_.NextButton, reminder_ ? Request() : ui::ChangeRecord,
                 false, false, true, form_.CancelButton, form_.OkButton);
    required_.Init(*this, std::string(desktop::ReqFldTitle), std::string(desktop::ReqFldTemplate));
    required_.AddField(form_.LastNameEntry, std::string(LastNameRequired), {}, {}, {}, true);
    required_.AddField(form_.DateEntry, std::string(DatePromptRequired), {}, {}, {}, true);
    required_.AddField(form_.TimeEntry, std::string(TimePromptRequired), {}, {}, {}, true);
    if (reminder_) {
        required_.RegisterWizard(form_.Sheet);
        if (hints) {
            form_.DetailNewButton->setText("New");
            // Set in the buffer, so it takes the later Display to bring it to the screen.
            runtime::setText(contact().DefaultContact, data::CONTACT::DefaultContactNone);
        }
        form_.ReminderButton->hide();
    }
    completion_.Init(*this, ui::TextField(contact().ContactCategory), form_.CategoryEntry, "ContactCategory",
                     data::CONTACTCATEGORIES::KeyContactCategories, files.Access<data::CONTACTCATEGORIES>(), false);
    SetHistory(HistoryKey, {form_.LastNameEntry, form_.FirstNameEntry, form_.CompanyEntry, form_.Address1Entry,
                            form_.Address2Entry, form_.Address3Entry, form_.PostalCodeEntry, form_.BusinessEntry,
                            form_.HomeEntry, form_.OtherEntry, form_.FaxEntry, form_.CategoryEntry,
                            form_.DefaultContactList, form_.EmailEntry, form_.WebSiteEntry, form_.NotesText});
    SaveHistory();
    if (Request() == ui::InsertRecord) {
        // Rows left under this number by a contact never saved are not this contact's.
        details_->RemoveAll(clientId_);
        // Has to follow RemoveAll, which would delete the copied labels as well, and precede
        // loadDetails, which fills the table from the stored rows.
        details_->CopyLabels(clientId_);
    }
    loadDetails();
    Display();
    // Nothing changes the contact or its rows when read-only: the lookups, the row commands, the moves and the
    // reminder switch go with the fields.
    if (!ShowRequest({form_.CategoryButton, form_.DateButton, form_.DetailNewButton, form_.DetailEditButton,
                      form_.DetailDeleteButton, form_.MoveUpButton, form_.MoveTopButton, form_.MoveDownButton,
                      form_.MoveBottomButton, form_.ReminderButton}))
        Select(form_.LastNameEntry);
    return ui::Level::Benign;
}

// The contact controls work on the thread's record buffer, the three reminder controls on members
// of reminderValues_. That struct must therefore stay in place; showReminder assigns new values
// into it and then displays them.
void UpdateContacts::bindFields() {
    data::QvFileSet& files = data::ThreadFiles();
    data::CONTACT& c = files.record<data::CONTACT>();
    Bind(form_.LastNameEntry, ui::TextField(c.LastName));
    Bind(form_.FirstNameEntry, ui::TextField(c.FirstName));
    Bind(form_.CompanyEntry, ui::TextField(c.Company));
    Bind(form_.Address1Entry, ui::TextField(c.AddressLine1));
    Bind(form_.Address2Entry, ui::TextField(c.AddressLine2));
    Bind(form_.Address3Entry, ui::TextField(c.AddressLine3));
    Bind(form_.PostalCodeEntry, ui::TextField(c.PostalCode));
    Bind(form_.BusinessEntry, ui::TextField(c.WorkDayPhone));
    Bind(form_.HomeEntry, ui::TextField(c.HomeEveningPhone));
    Bind(form_.OtherEntry, ui::TextField(c.OtherPhone));
    Bind(form_.FaxEntry, ui::TextField(c.Fax));
    Bind(form_.CategoryEntry, ui::TextField(c.ContactCategory));
    Bind(form_.DefaultContactList, ui::TextField(c.DefaultContact));
    Bind(form_.EmailEntry, ui::TextField(c.Email));
    Bind(form_.WebSiteEntry, ui::TextField(c.WebSite));
    runtime::DataFile& file = files.File<data::CONTACT>();
    Bind(form_.NotesText, ui::MemoField(file, 0, data::CONTACT::NotesMemo.size));
    Bind(form_.DateEntry, ui::PictureField(reminderValues_.date, runtime::Picture::parse(datePicture())));
    Bind(form_.TimeEntry, ui::PictureField(reminderValues_.time, runtime::Picture::parse(TimePicture)));
    Bind(form_.MessageText, ui::TextField(reminderValues_.message, ReminderTextSize));
}

// With opening false the reminder is switched on in a form already in use: the defaults are taken
// afresh, since those from Init date from when the form opened, and shown at once.
void UpdateContacts::showReminder(bool opening) {
    reminder_ = true;
    form_.Sheet->setTabVisible(ScheduleTab, true);
    if (!opening) {
        reminderValues_ = ReminderDefaults(data::ThreadFiles().clock().now());
        form_.ScheduleHint->hide();
        Display();
    }
    form_.ReminderButton->hide();
}

// May run after a start that ended early, so details_ can still be null. The rows are removed
// before the base class shuts the form down, and the helpers end in the reverse of the order in
// which Init started them.
ui::Level UpdateContacts::Kill() {
    // A new contact not saved takes its rows with it.
    if (details_ && OriginalRequest() == ui::InsertRecord && Response() != ui::RequestCompleted)
        details_->RemoveAll(clientId_);
    completion_.Kill();
    required_.Kill();
    wizard_.Kill();
    return ViewableForm::Kill();
}

// Closes in the reverse of the opening order, the contact file last.
void UpdateContacts::CloseFiles() {
    data::QvFileSet& files = data::ThreadFiles();
    files.Access<data::CONTACTDETAILS>().Close();
    files.Access<data::CONTACTCATEGORIES>().Close();
    files.Relate<data::HOLIDAYS>().Close();
    files.Relate<data::CONTACT>().Close();
}

// Accepts an empty or stored category as it is. Any other opens the pick list: a completed pick
// replaces the typed text, and anything else leaves the text and returns to the entry.
void UpdateContacts::checkCategory() {
    data::QvFileSet& files = data::ThreadFiles();
    const std::string_view category = runtime::clip(runtime::text(contact().ContactCategory));
    if (category.empty())
        return;
    runtime::setText(files.record<data::CONTACTCATEGORIES>().ContactCategory, category);
    if (files.Access<data::CONTACTCATEGORIES>().TryFetch(data::CONTACTCATEGORIES::KeyContactCategories) ==
        runtime::Level::Benign)
        return;
    ui::GlobalRequest() = ui::SelectRecord;
    if (ui::ProcedureRegistry::global().call(SelectContactCategoriesProcedure) &&
        ui::GlobalResponse() == ui::RequestCompleted) {
        runtime::setText(contact().ContactCategory,
                         runtime::text(files.record<data::CONTACTCATEGORIES>().ContactCategory));
        Display(form_.CategoryEntry);
    } else {
        Select(form_.CategoryEntry);
    }
}

void UpdateContacts::pickCategory() {
    data::QvFileSet& files = data::ThreadFiles();
    // The typed category must be in the buffer before it is copied for the search; the Display
    // after a pick then shows it replaced.
    Update();
    // A reference to the shared buffer, so after the pick list returns it reads the category
    // chosen there.
    data::CONTACTCATEGORIES& category = files.record<data::CONTACTCATEGORIES>();
    runtime::setText(category.ContactCategory, runtime::text(contact().ContactCategory));
    if (files.Access<data::CONTACTCATEGORIES>().TryFetch(data::CONTACTCATEGORIES::KeyContactCategories) !=
        runtime::Level::Benign) {
        // The list opens at the nearest category after the one typed.
        runtime::DataFile& file = files.File<data::CONTACTCATEGORIES>();
        // With "Customers" and "Family" stored, typing "Fam" finds no exact match and the next row
        // read is "Family".
        if (file.setFromBuffer(data::CONTACTCATEGORIES::KeyContactCategories) == runtime::ErrorCode::NoError)
            file.next();
    }
    ui::GlobalRequest() = ui::SelectRecord;
    if (ui::ProcedureRegistry::global().call(SelectContactCategoriesProcedure) &&
        ui::GlobalResponse() == ui::RequestCompleted) {
        runtime::setText(contact().ContactCategory, runtime::text(category.ContactCategory));
        Display(form_.CategoryEntry);
        // A completed pick moves on to the next field; without one the selection stays on the
        // button.
        Select(form_.DefaultContactList);
    } else {
        Select(form_.CategoryButton);
    }
}

// Calls the calendar service without testing it, so the caller must know that it exists, as
// TakeAccepted does.
void UpdateContacts::pickDate() {
    Update();
    // The rule is not among the calendar's arguments; it is put in the SCHEDULE buffer before the
    // call.
    runtime::setText(data::ThreadFiles().record<data::SCHEDULE>().ScheduleType, tasks::RuleOnce);
    reminderValues_.date = engine::programServices().calendar(reminderValues_.date, CalendarTitle, CalendarMode);
    Display(form_.DateEntry);
}

// Rebuilds the table from the stored rows and highlights the one whose Sequence is current. With
// sequences 1, 2 and 3, current 2 selects table row 1; a number not found selects the first row,
// and an empty table selects nothing.
void UpdateContacts::loadDetails(std::int32_t current) {
    loading_ = true;
    QTableWidget* list = form_.DetailList;
    list->setRowCount(0);
    int select = -1;
    for (const data::CONTACTDETAILS& row : details_->Rows(clientId_)) {
        const int at = list->rowCount();
        list->insertRow(at);
        auto* label =
            new QTableWidgetItem(QString::fromStdString(std::string(runtime::clip(runtime::text(row.DataLabel)))));
        label->setData(SequenceRole, int(row.Sequence));
        // Every row gets both items, which the table then owns. highlightedDetail relies on the
        // label item being there.
        list->setItem(at, LabelColumn, label);
        list->setItem(
            at, ValueColumn,
            new QTableWidgetItem(QString::fromStdString(std::string(runtime::clip(runtime::text(row.DataValue))))));
        if (row.Sequence == current)
            select = at;
    }
    if (select < 0 && list->rowCount() > 0)
        select = 0;
    if (select >= 0)
        list->setCurrentCell(select, LabelColumn);
    loading_ = false;
}

// Answers 0 when no row is highlighted; the row commands treat 0 as nothing to do, and newDetail
// as no place to insert after.
std::int32_t UpdateContacts::highlightedDetail() const {
    const int row = form_.DetailList->currentRow();
    if (row < 0)
        return 0;
    return form_.DetailList->item(row, LabelColumn)->data(SequenceRole).toInt();
}

void UpdateContacts::detailEdited(int row, int column) {
    if (loading_)
        return;
    QTableWidget* list = form_.DetailList;
    QTableWidgetItem* label = list->item(row, LabelColumn);
    QTableWidgetItem* value = list->item(row, ValueColumn);
    if (!label || !value)
        return;
    const std::string labelText = label->text().toStdString();
    const std::string valueText = value->text().toStdString();
    // The row is changed as a whole, so both texts are passed even though one cell was edited.
    // When the change is refused the cell is left as typed.
    if (!details_->Change(clientId_, label->data(SequenceRole).toInt(), labelText, valueText))
        return;
    // The cell shows what the row holds (cut to its width).
    loading_ = true;
    QTableWidgetItem* edited = column == LabelColumn ? label : value;
    const std::string& text = column == LabelColumn ? labelText : valueText;
    const std::size_t width =
        column == LabelColumn ? sizeof(data::CONTACTDETAILS::DataLabel) : sizeof(data::CONTACTDETAILS::DataValue);
    // The width counts bytes, not letters: an accented letter takes two or more in UTF-8, so a
    // text can be cut before it has that many letters. Setting the text fires cellChanged again,
    // which loading_ stops.
    edited->setText(QString::fromStdString(std::string(runtime::fitUtf8(text, width))));
    loading_ = false;
}

void UpdateContacts::newDetail() {
    // Remembered before the table is rebuilt, because loadDetails moves the highlight.
    const std::int32_t after = highlightedDetail();
    std::int32_t added = details_->Add(clientId_, {}, {});
    if (added == 0)
        return;
    // The new row goes right after the highlighted one.
    if (after != 0)
        added = details_->Move(ui::dialogs(), clientId_, added, engine::MoveMode::AfterInsert, after);
    loadDetails(added);
    if (QTableWidgetItem* item = form_.DetailList->item(form_.DetailList->currentRow(), LabelColumn))
        form_.DetailList->editItem(item);
}

void UpdateContacts::deleteDetail() {
    const std::int32_t sequence = highlightedDetail();
    if (sequence == 0 || !details_->Remove(clientId_, sequence))
        return;
    details_->Renumber(ui::dialogs(), clientId_, sequence);
    // Highlights the row before the deleted one: deleting 4 selects 3, while deleting 1 selects
    // the row that is now first.
    loadDetails(sequence > 1 ? sequence - 1 : 1);
}

void UpdateContacts::moveDetail(int mode) {
    const std::int32_t sequence = highlightedDetail();
    if (sequence == 0)
        return;
    // The highlight follows the row, since Move returns its number after the move. The mode
    // arrives as an int that TakeAccepted made from a MoveMode, so the cast only turns it back.
    loadDetails(details_->Move(ui::dialogs(), clientId_, sequence, static_cast<engine::MoveMode>(mode)));
    Select(form_.DetailList);
}

ui::Level UpdateContacts::TakeAccepted() {
    QObject* control = Field();
    // Tested before the other controls, so an incomplete page is held back before the base class
    // handles the button.
    if (control == form_.NextButton && required_.Incomplete(true))
        return ui::Level::Notify; // the wizard stays on the page
    // The lookup is left out while AcceptAllPass holds, so that pass does not open a pick list.
    if (control == form_.CategoryEntry && !AcceptAllPass())
        checkCategory();
    else if (control == form_.CategoryButton)
        pickCategory();
    else if (control == form_.DateButton && engine::programServices().calendar)
        pickDate();
    else if (control == form_.ReminderButton) {
        // Typed text goes to the buffer first, because showReminder displays the form again and
        // would otherwise overwrite it with older values.
        Update();
        showReminder(false);
    } else if (control == form_.DetailNewButton)
        newDetail();
    else if (control == form_.DetailEditButton) {
        // Editing starts in the label column; with no current row the item is null and nothing
        // happens.
        if (QTableWidgetItem* item = form_.DetailList->item(form_.DetailList->currentRow(), LabelColumn))
            form_.DetailList->editItem(item);
    } else if (control == form_.DetailDeleteButton)
        deleteDetail();
    else if (control == form_.MoveUpButton)
        moveDetail(int(engine::MoveMode::Up));
    else if (control == form_.MoveTopButton)
        moveDetail(int(engine::MoveMode::Top));
    else if (control == form_.MoveDownButton)
        moveDetail(int(engine::MoveMode::Down));
    else if (control == form_.MoveBottomButton)
        moveDetail(int(engine::MoveMode::Bottom));
    return ViewableForm::TakeAccepted();
}

ui::Level UpdateContacts::TakeNewSelection() {
    if (Field() == form_.Sheet) {
        // On a form for viewing or deleting a new tab leads to Cancel, as there is nothing to
        // type; otherwise the details tab leads straight to its table.
        if (view_ || delete_)
            Select(form_.CancelButton);
        else if (form_.Sheet->currentIndex() == DetailsTab)
            Select(form_.DetailList);
    }
    return ViewableForm::TakeNewSelection();
}

ui::Level UpdateContacts::TakeCompleted() {
    // The reminder is a task: it is added only past the user lock, and nothing is saved without it.
    if (reminder_ && !delete_ && !view_ && !engine::PasswordGranted())
        return ui::Level::Notify;
    // The contact is completed first and the task follows only when the response says completed,
    // so a refused save leaves no reminder behind. The level returned is that of the contact.
    const ui::Level level = ViewableForm::TakeCompleted();
    if (Response() == ui::RequestCompleted && reminder_ && !delete_)
        InsertReminderTask(data::ThreadFiles(), contact(), reminderValues_, engine::programServices().configuration);
    return level;
}

} // namespace organiser
