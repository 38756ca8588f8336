/*
 * Edits, views, copies and sends one message held in the thread's MESSAGES record, with the
 * thread's CONTACT record supplying recipients. Init opens the files, primes the record, binds the
 * controls to it and lets adaptToMailType show those its mail type uses. The handlers behind
 * TakeAccepted change the record and display it again. Send turns the record into a row and passes
 * it to the function held by MessageSending. When the base form has completed, TakeCompleted
 * remembers the recipient in the configuration and hands the message to the script step.
 */
#include "organiser/UpdateMessages.h"

#include "common/ConfigurationStore.h"
#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "desktop/ColourTabClass.h"
#include "mail/MailError.h"
#include "organiser/ContactText.h"
#include "organiser/ContactWords.h"
#include "organiser/KeepControlsShown.h"
#include "runtime/FixedText.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {

// Called by name, the form gets contact 0, which Init takes as "no contact to address the message
// to".
ui::ProcedureRegistration registration(UpdateMessagesProcedure, [] { ui::CallProcedure<UpdateMessages>(0); });

constexpr int MinimumWidth = 323;
constexpr int MinimumHeight = 152;
constexpr std::string_view InsertTitle = "New E-mail Message";
constexpr std::string_view ChangeTitle = "Edit E-mail Message";
constexpr std::string_view LastEmailKey = "LastEmail";
constexpr std::string_view LastNewsgroupKey = "LastNewsgroup";
constexpr std::string_view LastMassMailingKey = "LastMassMailing";
// Goes into the To field of a mass mailing, which has a group instead of a single recipient, so
// that the required To is not left blank.
constexpr std::string_view NoRecipient = "N/A";
constexpr std::string_view NewsNotSent =
    "News messages are kept for reference only: there is no newsgroup server to post them to.";

data::MESSAGES& message() {
    return data::ThreadFiles().record<data::MESSAGES>();
}

data::CONTACT& contact() {
    return data::ThreadFiles().record<data::CONTACT>();
}

// Whatever is neither News nor mass mailing, a blank field included, counts as e-mail, so callers
// have just three values to deal with.
std::string mailType() {
    const std::string_view type = runtime::clip(runtime::text(message().MailType));
    if (type == data::MESSAGES::MailTypeNews || type == data::MESSAGES::MailTypeMassMailing)
        return std::string(type);
    return std::string(data::MESSAGES::MailTypeEmail);
}

// Can be null, so adaptToMailType and TakeCompleted test it before they read or write a remembered
// recipient.
engine::ConfigurationStore* configuration() {
    return engine::programServices().configuration;
}

} // namespace

// One sender shared by all callers, returned by reference so that it can be assigned from outside.
// It starts empty; sendNow tests it before use, and sendToGroup relies on that test.
MessageSender& MessageSending() {
    static MessageSender sender;
    return sender;
}

// Fills only the thread's record buffers; nothing is written to a file here. The window title is
// subject, " - " and recipient: subject "Invoice" sent to "Sales" gives "Invoice - Sales".
void HandMessageToStep(bool alsoTemplate) {
    data::QvFileSet& files = data::ThreadFiles();
    const data::MESSAGES& m = message();
    const std::string title = std::string(runtime::clip(runtime::text(m.Subject))) + " - " +
                              std::string(runtime::clip(runtime::text(m.EmailTo)));
    files.record<data::SCRIPTING>().EmailID = m.EmailID;
    runtime::setText(files.record<data::SCRIPTING>().WindowTitleToCheckFor, title);
    if (alsoTemplate) {
        files.record<data::SCRIPTTEMPLATEDETAILS>().EmailID = m.EmailID;
        runtime::setText(files.record<data::SCRIPTTEMPLATEDETAILS>().WindowTitleToCheckFor, title);
    }
}

// Copies the record into a row for the sender, with the text fields clipped and the body taken
// from memo 0, the one MessageText is bound to. The group is not part of the row, so sendToGroup
// reads it from the record.
engine::EmailMessageRow MessageRow() {
    using runtime::clip;
    using runtime::text;
    const data::MESSAGES& m = message();
    engine::EmailMessageRow row;
    row.EmailID = m.EmailID;
    row.MailType = clip(text(m.MailType));
    row.EmailTo = clip(text(m.EmailTo));
    row.EmailToName = clip(text(m.EmailToName));
    row.CC = clip(text(m.CC));
    row.BCC = clip(text(m.BCC));
    row.Subject = clip(text(m.Subject));
    row.Attachment = clip(text(m.Attachment));
    row.LastDateSent = m.LastDateSent;
    row.Message = data::ThreadFiles().File<data::MESSAGES>().memo(0);
    return row;
}

UpdateMessages::UpdateMessages(std::int32_t contactId)
    : ViewableForm(std::string(UpdateMessagesProcedure), {InsertTitle, ChangeTitle, ChangeTitle}),
      contactId_(contactId) {}

UpdateMessages::~UpdateMessages() = default;

ui::Level UpdateMessages::Init() {
    data::QvFileSet& files = data::ThreadFiles();
    if (ui::Level level = StartViewable(); level != ui::Level::Benign)
        return level;

    // Only MESSAGES is needed to go on: the results of opening the contacts and the categories are
    // not tested.
    if (files.Relate<data::MESSAGES>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    FilesOpened();
    files.Relate<data::CONTACT>().Open();
    files.Access<data::CONTACTCATEGORIES>().Open();
    // SetPrimary gets a plain pointer, so primary_ has to keep the object alive while the form
    // uses it. It is set before PrimeUpdate, which prepares the record.
    primary_ = std::make_unique<ui::RelationPrimaryFile>(files.Relate<data::MESSAGES>());
    SetPrimary(primary_.get());
    if (PrimeUpdate() != ui::Level::Benign)
        return ui::Level::Fatal;
    // A fresh message starts as e-mail, while a copy keeps the mail type of the message it was
    // made from.
    if (Request() == ui::InsertRecord && !CopyRequest())
        runtime::setText(message().MailType, data::MESSAGES::MailTypeEmail);

    Open(form_);
    desktop::ColourTabClass::ColourWindow(*Window());
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    KeepControlsShown(Window());
    for (std::string_view type :
         {data::MESSAGES::MailTypeEmail, data::MESSAGES::MailTypeNews, data::MESSAGES::MailTypeMassMailing})
        form_.MailTypeList->addItem(QString::fromStdString(std::string(type)));
    bindFields();
    required_.Init(*this, std::string(desktop::ReqFldTitle), std::string(desktop::ReqFldTemplate));
    // The messages name the fields as the form declares them, not by their prompts: the recipient's changes with
    // the mail type, and a prompt's "*" marks it required.
    for (QLineEdit* entry : {form_.ToEntry, form_.SubjectEntry})
        required_.AddField(entry, entry->accessibleName().toStdString(), entry->toolTip().toStdString(),
                           entry->toolTip().toStdString(), {}, true);
    SetHistory(HistoryKey, {form_.MailTypeList, form_.ToEntry, form_.GroupEntry, form_.NameEntry, form_.CCEntry,
                            form_.BCCEntry, form_.SubjectEntry, form_.AttachmentEntry, form_.MessageText});
    SaveHistory();
    // The contact's address and the defaults for the mail type go into the record first, so that
    // the one Display below shows them all.
    if (contactId_ != 0)
        addressToContact();
    adaptToMailType();
    Display();
    if (ShowRequest({form_.ContactButton, form_.GroupButton, form_.FileButton}))
        form_.SendButton->setEnabled(true); // a message can be viewed and sent
    else
        Select(form_.MailTypeList);
    return ui::Level::Benign;
}

// The controls are bound straight to the thread's record: Update carries what was typed into it,
// and code that changes the record has to call Display before the user sees the change.
void UpdateMessages::bindFields() {
    data::MESSAGES& m = message();
    Bind(form_.MailTypeList, ui::TextField(m.MailType));
    Bind(form_.ToEntry, ui::TextField(m.EmailTo));
    Bind(form_.GroupEntry, ui::TextField(m.EmailToGroup));
    Bind(form_.NameEntry, ui::TextField(m.EmailToName));
    Bind(form_.CCEntry, ui::TextField(m.CC));
    Bind(form_.BCCEntry, ui::TextField(m.BCC));
    Bind(form_.SubjectEntry, ui::TextField(m.Subject));
    Bind(form_.AttachmentEntry, ui::TextField(m.Attachment));
    runtime::DataFile& file = data::ThreadFiles().File<data::MESSAGES>();
    Bind(form_.MessageText, ui::MemoField(file, 0, data::MESSAGES::MessageMemo.size));
}

// The recipient fields the mail type uses; an empty newsgroup or group starts from the one used last.
void UpdateMessages::adaptToMailType() {
    const std::string type = mailType();
    const bool email = type == data::MESSAGES::MailTypeEmail;
    const bool news = type == data::MESSAGES::MailTypeNews;
    const bool mass = type == data::MESSAGES::MailTypeMassMailing;
    form_.ToPrompt->setText(news ? "*&Newsgroup:" : "*&To:");
    form_.ToPrompt->setVisible(!mass);
    form_.ToEntry->setVisible(!mass);
    for (QWidget* control : {static_cast<QWidget*>(form_.ContactButton), static_cast<QWidget*>(form_.NamePrompt),
                             static_cast<QWidget*>(form_.NameEntry), static_cast<QWidget*>(form_.CCPrompt),
                             static_cast<QWidget*>(form_.CCEntry), static_cast<QWidget*>(form_.BCCPrompt),
                             static_cast<QWidget*>(form_.BCCEntry)})
        control->setVisible(email);
    for (QWidget* control : {static_cast<QWidget*>(form_.GroupPrompt), static_cast<QWidget*>(form_.GroupEntry),
                             static_cast<QWidget*>(form_.GroupButton)})
        control->setVisible(mass);
    // What follows changes the record, so view and delete stop once the right controls are
    // showing. Without a configuration store there is no last value to start from.
    if (view_ || delete_ || !configuration())
        return;
    data::MESSAGES& m = message();
    // Only an empty field is filled, so a recipient already entered is not replaced when the mail
    // type changes.
    if (news && runtime::clip(runtime::text(m.EmailTo)).empty()) {
        runtime::setText(m.EmailTo, configuration()->GetConfiguration(LastNewsgroupKey));
        Display(form_.ToEntry);
    } else if (mass && runtime::clip(runtime::text(m.EmailToGroup)).empty()) {
        runtime::setText(m.EmailToGroup, configuration()->GetConfiguration(LastMassMailingKey));
        Display(form_.GroupEntry);
    }
    // To is a required field but hidden for a mass mailing. With group "Customers" and a blank To,
    // To becomes "N/A"; with a blank group it stays blank.
    if (mass && !runtime::clip(runtime::text(m.EmailToGroup)).empty() &&
        runtime::clip(runtime::text(m.EmailTo)).empty())
        runtime::setText(m.EmailTo, NoRecipient);
}

// When the CONTACT record already holds the wanted contact it is used as it stands, without a
// read. Otherwise it is fetched by its ID, and a failed fetch leaves the message's recipient as it
// was.
void UpdateMessages::addressToContact() {
    data::QvFileSet& files = data::ThreadFiles();
    if (contact().ClientID != contactId_) {
        contact().ClientID = contactId_;
        if (files.Access<data::CONTACT>().TryFetch(data::CONTACT::KeyClientID) != runtime::Level::Benign)
            return;
    }
    data::MESSAGES& m = message();
    m.ContactID = contact().ClientID;
    runtime::setText(m.EmailTo, runtime::text(contact().Email));
    runtime::setText(m.EmailToName, ContactName(contact()));
}

// Looks the typed address up among the contacts and, if one is found, links the message to it and
// fills in the name. A name that is already there ends the method first, so it is not overwritten.
void UpdateMessages::recipientTyped() {
    data::MESSAGES& m = message();
    const std::string_view to = runtime::clip(runtime::text(m.EmailTo));
    if (to.empty() || !runtime::clip(runtime::text(m.EmailToName)).empty())
        return;
    runtime::setText(contact().Email, to);
    if (data::ThreadFiles().Access<data::CONTACT>().TryFetch(data::CONTACT::KeyEmail) != runtime::Level::Benign)
        return;
    m.ContactID = contact().ClientID;
    runtime::setText(m.EmailToName, ContactName(contact()));
    Display(form_.NameEntry);
}

// Update comes first because the closing Display rewrites the whole form from the record, and text
// typed but not yet stored would be lost. The browse answers through the global response and
// leaves the chosen contact in the thread's CONTACT record.
void UpdateMessages::pickContact() {
    Update();
    ui::GlobalRequest() = ui::SelectRecord;
    if (!ui::ProcedureRegistry::global().call(BrowseContactsProcedure) || ui::GlobalResponse() != ui::RequestCompleted)
        return;
    data::MESSAGES& m = message();
    m.ContactID = contact().ClientID;
    runtime::setText(m.EmailTo, runtime::text(contact().Email));
    runtime::setText(m.EmailToName, ContactName(contact()));
    Display();
}

// Works like pickContact, with the choice read from the CONTACTCATEGORIES record. A blank To gets
// "N/A" here as well, since the group alone does not fill the required field.
void UpdateMessages::pickGroup() {
    Update();
    ui::GlobalRequest() = ui::SelectRecord;
    if (!ui::ProcedureRegistry::global().call(SelectContactCategoriesProcedure) ||
        ui::GlobalResponse() != ui::RequestCompleted)
        return;
    data::MESSAGES& m = message();
    runtime::setText(m.EmailToGroup,
                     runtime::text(data::ThreadFiles().record<data::CONTACTCATEGORIES>().ContactCategory));
    if (runtime::clip(runtime::text(m.EmailTo)).empty())
        runtime::setText(m.EmailTo, NoRecipient);
    Display();
}

// The dialog starts from the present attachment, and a cancelled one returns no value and changes
// nothing. A blank subject takes the chosen file name; one already written stays.
void UpdateMessages::pickFile() {
    Update();
    ui::FileRequest request;
    request.title = "Choose a File";
    request.file = std::string(runtime::clip(runtime::text(message().Attachment)));
    request.filter = "All Files|*.*";
    request.keepFolder = true;
    if (std::optional<std::string> chosen = ui::dialogs().chooseFile(request)) {
        runtime::setText(message().Attachment, *chosen);
        if (runtime::clip(runtime::text(message().Subject)).empty())
            runtime::setText(message().Subject, *chosen);
        Display();
    }
}

// A mass mailing goes to every contact of the group that has an address, one message each.
int UpdateMessages::sendToGroup(engine::EmailMessageRow& row) {
    // The members are collected in full before the first message goes out, so no file position has
    // to survive the sending.
    runtime::DataFile& file = data::ThreadFiles().File<data::CONTACT>();
    const std::string group(runtime::clip(runtime::text(message().EmailToGroup)));
    std::vector<std::pair<std::string, std::string>> members;
    // Each next() loads a contact into the record the whole thread shares. The copy puts back the
    // contact that was there before the scan, which the form may have addressed the message to.
    data::CONTACT saved = contact();
    if (file.set(data::CONTACT::KeyClientID) == runtime::ErrorCode::NoError)
        while (file.next() == runtime::ErrorCode::NoError)
            if (runtime::clip(runtime::text(contact().ContactCategory)) == group &&
                !runtime::clip(runtime::text(contact().Email)).empty())
                members.emplace_back(runtime::clip(runtime::text(contact().Email)), ContactName(contact()));
    contact() = saved;
    // A group without a single usable address gets a result of its own, so that an empty loop does
    // not end as 0, which sendNow reports as sent.
    if (members.empty())
        return engine::MailNoRecipients;
    // One failure does not stop the rest: the loop goes on and keeps the last result that is not
    // 0. Results 0, 5, 0 for three members give 5, so sendNow reports the mailing as not sent
    // although two went out. Only address and name are changed between members; the row's CC and
    // BCC stay as they are for each message.
    int result = 0;
    for (const auto& [address, name] : members) {
        row.EmailTo = address;
        row.EmailToName = name;
        if (const int sent = MessageSending()(row); sent != 0)
            result = sent;
    }
    return result;
}

// Update has to run before MessageRow, so that the row carries what is on the form now. Sending
// does not save the message; that is left to OK.
void UpdateMessages::sendNow() {
    Update();
    engine::EmailMessageRow row = MessageRow();
    const std::string type = mailType();
    if (type == data::MESSAGES::MailTypeNews) {
        ui::dialogs().message(NewsNotSent, "Mail");
        return;
    }
    const std::string shownTo(runtime::clip(runtime::text(message().EmailTo)));
    // Starts as an error, so that an empty sender ends in the "not sent" message.
    int result = engine::MailBadArguments;
    if (MessageSending())
        result = type == data::MESSAGES::MailTypeMassMailing ? sendToGroup(row) : MessageSending()(row);
    if (result == 0)
        ui::dialogs().message("Mail sent:  " + shownTo, "Mail");
    else
        ui::dialogs().message(std::string(NotSentText) + shownTo, NotSentTitle);
}

ui::Level UpdateMessages::TakeAccepted() {
    // Each branch does its own work and then goes on to the base class. The fill-ins after To,
    // Group and Attachment are left out during the accept-all pass, so they happen when the user
    // accepts that one entry.
    QObject* control = Field();
    if (control == form_.MailTypeList) {
        Update(form_.MailTypeList);
        adaptToMailType();
        Display();
    } else if (control == form_.ToEntry && !AcceptAllPass())
        recipientTyped();
    else if (control == form_.GroupEntry && !AcceptAllPass()) {
        data::MESSAGES& m = message();
        if (!runtime::clip(runtime::text(m.EmailToGroup)).empty() && runtime::clip(runtime::text(m.EmailTo)).empty()) {
            runtime::setText(m.EmailTo, NoRecipient);
            Display(form_.ToEntry);
        }
    } else if (control == form_.AttachmentEntry && !AcceptAllPass()) {
        // A typed attachment fills a blank subject just as one chosen in pickFile does.
        data::MESSAGES& m = message();
        if (!runtime::clip(runtime::text(m.Attachment)).empty() && runtime::clip(runtime::text(m.Subject)).empty()) {
            runtime::setText(m.Subject, runtime::clip(runtime::text(m.Attachment)));
            Display(form_.SubjectEntry);
        }
    } else if (control == form_.ContactButton)
        pickContact();
    else if (control == form_.GroupButton)
        pickGroup();
    else if (control == form_.FileButton)
        pickFile();
    else if (control == form_.SendButton)
        sendNow();
    return ViewableForm::TakeAccepted();
}

ui::Level UpdateMessages::TakeCompleted() {
    // The base class goes first because the response tells whether the form really completed. With
    // any other response neither the configuration nor the script step is touched.
    const ui::Level level = ViewableForm::TakeCompleted();
    if (Response() != ui::RequestCompleted)
        return level;
    // Only a message accepted and saved is remembered as the last one of its type.
    if (!delete_ && !view_ && configuration()) {
        const data::MESSAGES& m = message();
        const std::string type = mailType();
        const std::string_view to = runtime::clip(runtime::text(m.EmailTo));
        const std::string_view group = runtime::clip(runtime::text(m.EmailToGroup));
        // For a mass mailing the group is remembered and not To, which normally holds just "N/A".
        // For the other types To is stored under a key of its own for each, so a newsgroup does
        // not replace the last e-mail address.
        if (type == data::MESSAGES::MailTypeMassMailing) {
            if (!group.empty())
                configuration()->PutConfiguration(LastMassMailingKey, group);
        } else if (!to.empty()) {
            configuration()->PutConfiguration(type == data::MESSAGES::MailTypeNews ? LastNewsgroupKey : LastEmailKey,
                                              to);
        }
    }
    HandMessageToStep(true); // a Send Email step being edited takes the message from here
    return level;
}

// required_ was given this form and its entries in Init, so it is ended before the base class
// shuts the form down.
ui::Level UpdateMessages::Kill() {
    required_.Kill();
    return ViewableForm::Kill();
}

// Closes the three files in the reverse of the order in which Init opened them.
void UpdateMessages::CloseFiles() {
    data::QvFileSet& files = data::ThreadFiles();
    files.Access<data::CONTACTCATEGORIES>().Close();
    files.Relate<data::CONTACT>().Close();
    files.Relate<data::MESSAGES>().Close();
}

} // namespace organiser
