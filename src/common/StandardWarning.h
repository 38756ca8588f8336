#pragma once
// The standard warnings: fixed messages about a data file that the file-open routine, the reports and the import
// procedures show. Some end the program (or, away from the main frame, the procedure) once answered.

#include "data/StandardWarningBox.h"
#include "runtime/ErrorCode.h"

#include <string>
#include <string_view>

namespace engine {

namespace warning = data::warning;
namespace halt = data::halt;

// Shows warning number for the file named text1 with the error's description; answers the button pressed (a
// warning that halts has halted when it returns). An unknown number shows nothing and answers 0.
int StandardWarning(int number, std::string_view text1, const runtime::FileErrorState& error);
int StandardWarningNoText(int number, const runtime::FileErrorState& error);

// The error the standard warning reported last, kept for the problem report.
struct KeptWarning {
    std::string error; // the runtime's text of the error
    int errorCode = 0;
    std::string fileError; // the driver's own text and code
    int fileErrorCode = 0;
};
KeptWarning LastStandardWarning();

} // namespace engine
