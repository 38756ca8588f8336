#pragma once
// The logic of the options window: the date-format names, the working state the window edits beside the
// program-wide variables (the lock password entries, the send interval and burst size, the chosen date-format name,
// the lock and explorer options that no program-wide variable holds), and what OK stores: every option through the
// configuration store, in its order, with the adjustments the window makes on the way (alarm repeat, send interval,
// burst size, date picture).

#include "common/ConfigurationStore.h"
#include "common/ProgramServices.h"
#include "data/QvGlobals.h"
#include "mail/SendMail.h"
#include "runtime/Moment.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace reports {

inline constexpr std::string_view SetupProcedure = "Setup";

inline constexpr std::string_view InactiveWarning =
    "The task scheduler has been \"inactivated\" using the /I command line parameter.";
inline constexpr std::string_view InactiveWarningTitle = "Warning";
inline constexpr std::string_view PasswordsDiffer = "The system lock passwords do not match.";
inline constexpr std::string_view PasswordsDifferTitle = "Error";
inline constexpr std::string_view DateFormatChanged =
    "Date format changes will not affect currently open windows.  You can close and re-open windows, or exit and "
    "restart Velmora to view information using the new date format.";
inline constexpr std::string_view DateFormatChangedTitle = "Information";
inline constexpr std::string_view SkipInfo =
    "Tasks will be skipped if the system date is greater than the task date by the number of days set here (default "
    "is 1).  Velmora will optionally issue a warning (determined by the \"Warn if not run on specified date\" "
    "checkbox in Update Schedule, Advanced Settings).";
inline constexpr std::string_view SkipInfoTitle = "Note";
inline constexpr std::string_view TranslateInfo =
    "This applies to starting programs from within scripting.  When \"Display Message\", \"File Action\", and "
    "\"Send Email\" script actions are processed, the file names and paths are \"translated\" using the values set "
    "internally or by the \"Set Value\" script action.\r\rAn example would be to copy a file to another file named "
    "using today's date: \"File Action: Copy File c:\\this.txt d:\\[DATE].txt\". \r\rLeave this option unchecked if "
    "you need to send a literal \"[\" to the programs you are starting. ";
inline constexpr std::string_view TranslateInfoTitle = "Info";
inline constexpr std::string_view TestSettingsMissing = "You must enter your reply to address and mail host.";
inline constexpr std::string_view TestSettingsMissingTitle = "Error";
inline constexpr std::string_view TestNotSent = "Test message not sent.";
inline constexpr std::string_view TestNotSentTitle = "Warning";
inline constexpr std::string_view TestSent = "Test message sent without errors.";
inline constexpr std::string_view TestSentTitle = "Success";

// The least send interval in effect after OK (the stored value stays as typed), and the alarm repeat's least.
inline constexpr std::int32_t MinimumSavedDelay = 25;
inline constexpr std::int32_t MinimumRepeatAlarmInterval = 5;
// The burst size is one byte wide: the window keeps it within that.
inline constexpr int MaximumBurstSize = 255;

struct DateFormatName {
    std::string_view name;
    std::string_view picture;
    bool offered; // in the drop list; the others are taken when typed
};

// Every name in the drop list's order, then the five it does not offer.
std::span<const DateFormatName> DateFormatNames();
// The name of a picture, or the picture itself when it has none.
std::string DateFormatNameOf(std::string_view picture);
// The picture of a name (exact match); nothing for a text that is no name.
std::optional<std::string_view> DateFormatPictureOf(std::string_view name);

// The alarm repeat as OK stores it: 0 stays, anything below the least becomes the least.
std::int32_t RepeatAlarmIntervalToStore(std::int32_t seconds);

// The test message's From: "\"name\" <address>" with a name, else the address, else "Unknown".
std::string TestMessageFrom(std::string_view senderName, std::string_view sender);
// Sends the test message of the e-mail settings through the exchange; answers its result code, with the mail
// object's text of a failure in errorText.
int SendTestMessage(const data::QvGlobals& globals, const engine::MailExchange& exchange, std::string& errorText);

class SetupOptions {
public:
    SetupOptions(data::QvGlobals& globals, engine::ConfigurationStore& store);

    // Takes the working state from the variables as the window opens: the lock password into both entries, the
    // send interval and burst size, the date picture's name.
    void Open(const engine::OwnOptions& own);

    // The working state the window edits.
    std::string Password;
    std::string Confirmation;
    std::int32_t ScriptingDelay = 0;
    std::int32_t BurstSize = 0;
    std::string DateFormatName;
    bool SysLock = false;
    bool AltFmt = false;

    const std::string& DateFormatNameAtOpening() const { return dateFormatAtOpening_; }

    // With the lock on, the two entries must agree.
    bool PasswordsAgree() const;
    // Stores every option (OK after the password check): answers whether the date format's name changed since the
    // window opened. The lock password becomes the first entry only with the lock on. folder: the data folder, where
    // the service companion program is looked for; now: its signal's moment.
    bool Save(const std::filesystem::path& folder, runtime::Moment now);
    // The options outside the program-wide variables, as they stand after Save.
    engine::OwnOptions Own() const { return own_; }

private:
    data::QvGlobals& g_;
    engine::ConfigurationStore& store_;
    engine::OwnOptions own_;
    std::string dateFormatAtOpening_;
};

} // namespace reports
