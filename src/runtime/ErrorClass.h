#pragma once
// The error class: numbered messages with titles, texts and buttons, shown through an injectable display after
// %-substitution (%File, %Field, %Message, %ErrorText, %ErrorCode, %Procedure). Its message numbers are its own,
// apart from the drivers' error codes (runtime/ErrorCode.h) and the standard warnings, whose numbers overlap them.

#include "runtime/ErrorCode.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace runtime {

// The buttons of a message box, as the runtime numbers them (combined with |).
namespace Button {
inline constexpr int Ok = 1;
inline constexpr int Yes = 2;
inline constexpr int No = 4;
inline constexpr int Abort = 8;
inline constexpr int Retry = 16;
inline constexpr int Ignore = 32;
inline constexpr int Cancel = 64;
} // namespace Button

enum class Icon { Information, Exclamation, Question, Hand };

// Results of the class library's operations: success, a fatal error, a failure the user has been told about.
namespace Level {
inline constexpr int Benign = 0;
inline constexpr int Fatal = 3;
inline constexpr int Notify = 5;
} // namespace Level

// Where messages are shown; tests answer them, the program shows message boxes.
class MessageDisplay {
public:
    virtual ~MessageDisplay() = default;
    // Shows the message and answers the button the user chose.
    virtual int show(std::string_view title, std::string_view text, Icon icon, int buttons, int defaultButton) = 0;
};

// The message numbers.
namespace Msg {
inline constexpr int ConfirmDelete = 9;
inline constexpr int DeleteError = 11;
inline constexpr int FieldOutOfRange = 16;
inline constexpr int LogoutError = 21;
inline constexpr int ProcedureNotDefined = 24;
inline constexpr int RestrictDelete = 30;
inline constexpr int RetryDelete = 33;
inline constexpr int OpenError = 101;
inline constexpr int CreateError = 102;
inline constexpr int RetrieveError = 103;
inline constexpr int AddError = 104;
inline constexpr int PutError = 105;
inline constexpr int DuplicateKey = 106;
inline constexpr int RestrictUpdate = 107;
inline constexpr int AutoIncrementError = 108;
inline constexpr int ReadError = 109;
} // namespace Msg

// What a message's %-names stand for.
struct MessageContext {
    std::string file;
    std::string field;
    std::string message;
    FileErrorState error;
    std::string procedure;
};

class ErrorClass {
public:
    struct Entry {
        std::string title;
        std::string text;
        Icon icon = Icon::Exclamation;
        int buttons = Button::Ok;
        int defaultButton = Button::Ok;
    };

    ErrorClass();

    // Without a display a message is written to the standard error and answered with its default button.
    void SetDisplay(MessageDisplay* display);
    // Adds a message or replaces the one of that number.
    void AddMessage(int id, Entry entry);
    const Entry* Find(int id) const;

    void SetFile(std::string file);
    void SetField(std::string field);
    void SetMessageText(std::string text);
    void SetErrors(const FileErrorState& error);
    void SetProcedureName(std::string name);
    MessageContext Context() const;

    std::string Substitute(std::string_view text, const MessageContext& context) const;
    // Shows a message and answers the button chosen (0 for a number without a message).
    int Message(int id);
    int Message(int id, const MessageContext& context);
    // Shows an error message and answers Level::Notify: the caller's operation has failed and the user knows.
    int Throw(int id);
    int Throw(int id, const MessageContext& context);
    // Throw with %Message set to text.
    int ThrowMessage(int id, std::string text);

private:
    mutable std::mutex mutex_;
    std::map<int, Entry> messages_;
    MessageContext context_;
    MessageDisplay* display_ = nullptr;
};

} // namespace runtime
