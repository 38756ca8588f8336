#pragma once
// The standard warnings about a data file: for each number the message box it shows and the text the program ends
// with once it is answered. The main program and the upgrade program both show them, each ending in its own way.

#include "runtime/ErrorCode.h"
#include "ui/Dialogs.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace data {

namespace warning {
inline constexpr int InvalidFile = 1;
inline constexpr int InvalidKey = 2;
inline constexpr int KeyRebuildError = 3;
inline constexpr int FileCreationError = 4;
inline constexpr int CreatedFileOpenError = 5;
inline constexpr int AutoIncrementError = 25;
inline constexpr int FileAccessError = 30;
inline constexpr int RecordRetrievalError = 35;
inline constexpr int ViewOpenError = 36;
} // namespace warning

// What a warning ends with, when it ends the program.
namespace halt {
inline constexpr std::string_view InvalidFile = "Invalid File!";
inline constexpr std::string_view InvalidKey = "Invalid Key!";
inline constexpr std::string_view KeyRebuildError = "Error Rebuilding Key!";
inline constexpr std::string_view FileCreationError = "File Creation Error!";
inline constexpr std::string_view CannotProceed = "Cannot proceed.";
inline constexpr std::string_view DiskError = "Disk Error";
} // namespace halt

struct StandardWarningBox {
    std::string text;
    std::string title;
    ui::Icon icon = ui::Icon::Information;
    int buttons = ui::button::Ok;
    int defaultButton = 0;
    std::string_view halt; // empty: the warning does not end the program
    int goesOnAfter = 0;   // the answer after which a halting warning lets the program go on (0: none does)

    // The warning for number about the file named file with the error's description; nothing for an unknown number.
    static std::optional<StandardWarningBox> of(int number, std::string_view file,
                                                const runtime::FileErrorState& error);
};

// Shows warning number and answers the button pressed; a warning that ends the program calls halt with its text
// first. An unknown number shows nothing and answers 0.
int ShowStandardWarning(int number, std::string_view file, const runtime::FileErrorState& error,
                        const std::function<void(std::string_view)>& halt);

} // namespace data
