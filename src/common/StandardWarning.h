#pragma once
// The standard warnings: fixed messages about a data file that the file-open routine, the reports and the import
// procedures show. Some end the program (or, away from the main frame, the procedure) once answered.

#include "runtime/ErrorCode.h"

#include <string_view>

namespace engine {

namespace warning {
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
inline constexpr std::string_view InvalidKey = "Invalid Key!";
inline constexpr std::string_view KeyRebuildError = "Error Rebuilding Key!";
inline constexpr std::string_view FileCreationError = "File Creation Error!";
inline constexpr std::string_view CannotProceed = "Cannot proceed.";
inline constexpr std::string_view DiskError = "Disk Error";
} // namespace halt

// Shows warning number for the file named text1 with the error's description; answers the button pressed (a
// warning that halts has halted when it returns). An unknown number shows nothing and answers 0.
int StandardWarning(int number, std::string_view text1, const runtime::FileErrorState& error);
int StandardWarningNoText(int number, const runtime::FileErrorState& error);

} // namespace engine
