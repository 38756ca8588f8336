/*
 * Holds a table of messages by id and a current context, and turns the two into a text shown to
 * the user. The setters fill the context piece by piece; Throw and Message either take a copy of
 * it or use one the caller passes in. In both cases the work ends in the Message overload with a
 * context, which looks up the entry, fills in the names and asks the display, or writes to stderr
 * when none is set. One mutex guards the table, the context and the display pointer.
 */
#include "runtime/ErrorClass.h"

#include "runtime/DamagedFiles.h"

#include <array>
#include <cstdio>
#include <utility>

namespace runtime {

ErrorClass::ErrorClass() {
    const int yesNo = Button::Yes | Button::No;
    // The two questions have No as their default button, and Message returns the default when
    // there is no display, so a deletion is not confirmed without a user. Entries with only a
    // title and a text take the defaults of Entry for the rest.
    messages_ = {
        {Msg::ConfirmDelete,
         {"Confirm Delete", "Are you sure you want to delete the highlighted record?", Icon::Question, yesNo,
          Button::No}},
        {Msg::DeleteError,
         {"Record was not deleted",
          "An error (%ErrorText) was experienced when deleting a record from the %File file."}},
        {Msg::FieldOutOfRange, {"Range Error", "The value of %Field must be between %Message."}},
        {Msg::LogoutError,
         {"Transaction cancelled", "Error: (%ErrorText) attempting to frame the transaction on %File."}},
        {Msg::ProcedureNotDefined, {"Procedure not defined", "The Procedure %Message has not been defined."}},
        {Msg::RestrictDelete,
         {"Referential Integrity Delete Error", "This record is referenced from the file %File. This record cannot be "
                                                "deleted while these references exist."}},
        {Msg::RetryDelete,
         {"Record Delete Error",
          "An error was experienced deleting this record. Do you want to try to delete it again?", Icon::Question,
          yesNo, Button::No}},
        {Msg::OpenError, {"File Open Error", "Error: (%ErrorText) attempting to open the %File file."}},
        {Msg::CreateError, {"File Creation Error", "Error: (%ErrorText) creating the %File file."}},
        {Msg::RetrieveError,
         {"Record Retrieval Error", "Error: (%ErrorText) attempting to access a record from the %File file."}},
        {Msg::AddError,
         {"Record Not Added", "An error (%ErrorText) was experienced when adding a record to the %File file."}},
        {Msg::PutError,
         {"Record Not Changed", "An error (%ErrorText) was experienced when changing a record in the %File file."}},
        {Msg::DuplicateKey,
         {"Duplicate Key", "This record has the same key values as another record of the %File file."}},
        {Msg::RestrictUpdate,
         {"Referential Integrity Update Error", "This record is referenced from the file %File. Its linking fields "
                                                "cannot be changed while these references exist."}},
        {Msg::AutoIncrementError,
         {"Auto Increment Error",
          "Attempts to automatically number this record of the %File file have failed.  Error: %ErrorText."}},
        {Msg::ReadError, {"Record Read Error", "Error: (%ErrorText) reading the %File file."}},
    };
}

// Only the pointer is stored, and Message calls through it after releasing the lock, so the
// display has to live as long as messages may be shown. Null sends them to stderr.
void ErrorClass::SetDisplay(MessageDisplay* display) {
    std::lock_guard lock(mutex_);
    display_ = display;
}

// An id already in the table gets the new entry in place of the old one.
void ErrorClass::AddMessage(int id, Entry entry) {
    std::lock_guard lock(mutex_);
    messages_[id] = std::move(entry);
}

// Null for an unknown id. The pointer leads into the table and the lock ends on return, so it must
// not be read while AddMessage may be replacing that entry.
const ErrorClass::Entry* ErrorClass::Find(int id) const {
    std::lock_guard lock(mutex_);
    auto found = messages_.find(id);
    return found == messages_.end() ? nullptr : &found->second;
}

// Like the other setters, changes one part of the context and leaves the rest, so a value stays in
// force for later messages until it is set again.
void ErrorClass::SetFile(std::string file) {
    std::lock_guard lock(mutex_);
    context_.file = std::move(file);
}

void ErrorClass::SetField(std::string field) {
    std::lock_guard lock(mutex_);
    context_.field = std::move(field);
}

void ErrorClass::SetMessageText(std::string text) {
    std::lock_guard lock(mutex_);
    context_.message = std::move(text);
}

void ErrorClass::SetErrors(const FileErrorState& error) {
    std::lock_guard lock(mutex_);
    context_.error = error;
}

void ErrorClass::SetProcedureName(std::string name) {
    std::lock_guard lock(mutex_);
    context_.procedure = std::move(name);
}

// Returns a copy, so the caller can read or change it without the lock.
MessageContext ErrorClass::Context() const {
    std::lock_guard lock(mutex_);
    return context_;
}

// Makes a single pass, so a name that occurs inside an inserted value is not replaced in turn.
// With file "Orders", "reading the %File file" becomes "reading the Orders file"; an unknown name
// stays as written. No name is the beginning of another; a new one that is would have to stand
// after the longer name, since the first match wins.
std::string ErrorClass::Substitute(std::string_view text, const MessageContext& context) const {
    const std::array<std::pair<std::string_view, std::string>, 6> names = {{
        {"%ErrorText", context.error.description()},
        {"%ErrorCode", std::to_string(static_cast<int>(context.error.code))},
        {"%Procedure", context.procedure},
        {"%Message", context.message},
        {"%Field", context.field},
        {"%File", context.file},
    }};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '%') {
            for (const auto& [name, value] : names) {
                if (text.substr(i, name.size()) == name) {
                    out += value;
                    i += name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

// Context has released the mutex by the time the overload locks it again.
int ErrorClass::Message(int id) {
    return Message(id, Context());
}

// Returns the button chosen, the default button when nothing is asked, or 0 for an unknown id.
int ErrorClass::Message(int id, const MessageContext& context) {
    Entry message;
    MessageDisplay* display;
    {
        std::lock_guard lock(mutex_);
        auto found = messages_.find(id);
        if (found == messages_.end())
            return 0;
        // Entry and display pointer are copied out under the lock, so that show, which may wait
        // for an answer, runs without holding up other threads.
        message = found->second;
        display = display_;
    }
    // A damaged container is told of once, whichever read or write of whichever window met it; a question is
    // always asked.
    if (message.buttons == Button::Ok && !TellDamage(context.error, true))
        return message.defaultButton;
    const std::string text = Substitute(message.text, context);
    if (!display) {
        std::fprintf(stderr, "%s: %s\n", message.title.c_str(), text.c_str());
        return message.defaultButton;
    }
    return display->show(message.title, text, message.icon, message.buttons, message.defaultButton);
}

int ErrorClass::Throw(int id) {
    return Throw(id, Context());
}

// Gives Notify whichever button was pressed; a caller that needs the answer has to use Message.
int ErrorClass::Throw(int id, const MessageContext& context) {
    Message(id, context);
    return Level::Notify;
}

// Puts the text into its own copy of the context, so the stored message text is left as it was,
// unlike with SetMessageText.
int ErrorClass::ThrowMessage(int id, std::string text) {
    MessageContext context = Context();
    context.message = std::move(text);
    return Throw(id, context);
}

} // namespace runtime
