#pragma once
// "UpdateMessages": the form of one stored e-mail message, on its caller's thread with the MESSAGES buffer handed
// over (insert, change, delete, view). A contact number other than 0 addresses a new message to that contact. The
// mail type decides which recipient fields show: an address list with name, CC and BCC ("Email"), a newsgroup
// ("News"), or a contact category ("Mass Mailing"). "Send Now" sends what the form shows without saving it; saving
// hands the message to a Send Email step being edited.

#include "desktop/ReqFldClass.h"
#include "mail/SendEmail.h"
#include "organiser/ViewableForm.h"
#include "ui/RelationPrimaryFile.h"
#include "ui_UpdateMessages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace organiser {

inline constexpr std::string_view UpdateMessagesProcedure = "UpdateMessages";
// What a send that failed says, followed by the recipient.
inline constexpr std::string_view NotSentText = "Could not send:  ";
inline constexpr std::string_view NotSentTitle = "Mail Error";

// Sends one message as it stands (not re-read, last-sent date untouched) and answers 0 when it went. The program
// sets it to send through its mail settings and event log; without it nothing can be sent.
using MessageSender = std::function<int(engine::EmailMessageRow&)>;
MessageSender& MessageSending();

// Hands the message in the buffer to a Send Email step being edited: its number and "subject - recipient" into the
// step buffer and, with alsoTemplate, into the template step buffer.
void HandMessageToStep(bool alsoTemplate);

// The message row as the form's buffer holds it.
engine::EmailMessageRow MessageRow();

class UpdateMessages final : public ViewableForm {
public:
    explicit UpdateMessages(std::int32_t contactId = 0);
    ~UpdateMessages() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    void CloseFiles() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeCompleted() override;

private:
    void bindFields();
    void adaptToMailType();
    void addressToContact();
    void recipientTyped();
    void pickContact();
    void pickGroup();
    void pickFile();
    void sendNow();
    int sendToGroup(engine::EmailMessageRow& row);

    Ui::UpdateMessages form_;
    std::unique_ptr<ui::RelationPrimaryFile> primary_;
    desktop::ReqFldClass required_;
    std::int32_t contactId_;
};

} // namespace organiser
