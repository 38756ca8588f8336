#pragma once
// "UpdateContacts": the contact form, on its caller's thread with the CONTACT buffer handed over (insert, change,
// delete, view), or on a thread of its own as the reminder wizard (request 0: a new contact whose Schedule page
// makes a reminder task when the contact is saved). Its Details page edits the contact's custom rows in place; a
// new contact starts with the labels of the contact stored last, and loses its rows again when it is not saved.
// View and delete show everything read-only; OK checks the required fields of every page before it saves.

#include "desktop/EntryCompletionClass.h"
#include "desktop/FormWizardClass.h"
#include "desktop/ReqFldClass.h"
#include "organiser/ContactReminder.h"
#include "organiser/ViewableForm.h"
#include "ui/RelationPrimaryFile.h"
#include "ui_UpdateContacts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace organiser {

class ContactDetailRows;

class UpdateContacts final : public ViewableForm {
public:
    // keepBuffer: a new contact starts with the values in the buffer (a copy of the highlighted contact).
    explicit UpdateContacts(bool keepBuffer = false);
    ~UpdateContacts() override;

    static constexpr std::string_view DefaultContactChoices[] = {"None", "Business", "Home", "Fax", "E-mail", "Other"};

    bool ReminderOn() const { return reminder_; }
    const Ui::UpdateContacts& Form() const { return form_; }

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    void CloseFiles() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeCompleted() override;

private:
    class Primary;

    void bindFields();
    void showReminder(bool opening);
    void checkCategory();
    void pickCategory();
    void pickDate();
    // The detail rows.
    void loadDetails(std::int32_t current = 0);
    std::int32_t highlightedDetail() const;
    void newDetail();
    void deleteDetail();
    void moveDetail(int mode);
    void detailEdited(int row, int column);

    Ui::UpdateContacts form_;
    std::unique_ptr<Primary> primary_;
    std::unique_ptr<ContactDetailRows> details_;
    desktop::FormWizardClass wizard_;
    desktop::ReqFldClass required_;
    desktop::EntryCompletionClass completion_;
    ReminderStart reminderValues_;
    bool keepBuffer_;
    bool reminder_ = false;
    bool loading_ = false;
    std::int32_t clientId_ = 0;
};

} // namespace organiser
