#pragma once
// The error codes of the file drivers (the runtime's ERRORCODE), kept apart from the error class's message numbers
// and from the standard warnings, whose numbers overlap these.

#include <string>
#include <string_view>

namespace runtime {

enum class ErrorCode : int {
    NoError = 0,
    FileNotFound = 2,
    AccessDenied = 5,
    FileLocked = 32,
    RecordNotAvailable = 33, // end of a walk, or no current row
    RecordNotFound = 35,
    FileNotOpen = 37,
    DuplicateKey = 40,
    InvalidKeys = 46,    // keys must be rebuilt
    LayoutMismatch = 47, // the stored layout differs from the declaration and cannot be upgraded
    AlreadyOpen = 52,
    DriverError = 90, // the driver's own code and message tell more
};

// The runtime's text for a code ("Record Not Found").
std::string_view errorText(ErrorCode code);

// The error a file operation left: the code, and for driver errors the driver's own code and message.
struct FileErrorState {
    ErrorCode code = ErrorCode::NoError;
    int driverCode = 0;
    std::string driverMessage{};
    // The system's errno behind the failure (ENOSPC, EROFS, EACCES, ...), 0 when the driver knows none.
    int systemError = 0;
    // The file on disk that messages name in place of the data file's own name, when the failure lies there: the
    // container the system refused, or another file than the data file (the upgrade layer's registry). Empty
    // otherwise.
    std::string file{};
    // Another window of this program holds the file in a transaction of its own (FileLocked): it ends by itself.
    bool heldHere = false;

    // The error text shown in messages: the runtime's text and the code in parentheses, or for a driver error the
    // driver's message and its code ("Record Not Found (35)", "database disk image is malformed (11)"), followed by
    // the system's words for an errno behind it ("Access Denied (5): Read-only file system").
    std::string description() const;
    // The cause in the system's words ("No space left on device"), or the description when there is no errno.
    std::string cause() const;
};

} // namespace runtime
