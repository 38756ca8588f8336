#include "runtime/ErrorCode.h"

#include <cstring>

namespace runtime {

std::string_view errorText(ErrorCode code) {
    switch (code) {
    case ErrorCode::NoError:
        return "No Error";
    case ErrorCode::FileNotFound:
        return "File Not Found";
    case ErrorCode::AccessDenied:
        return "Access Denied";
    case ErrorCode::FileLocked:
        return "File Is Locked";
    case ErrorCode::RecordNotAvailable:
        return "No Record Available";
    case ErrorCode::RecordNotFound:
        return "Record Not Found";
    case ErrorCode::FileNotOpen:
        return "File Not Open";
    case ErrorCode::DuplicateKey:
        return "Duplicate Key Value";
    case ErrorCode::InvalidKeys:
        return "Keys Must Be Rebuilt";
    case ErrorCode::LayoutMismatch:
        return "Record Layout Does Not Match File";
    case ErrorCode::AlreadyOpen:
        return "File Already Open";
    case ErrorCode::DriverError:
        return "File Driver Error";
    }
    return "Unknown Error";
}

namespace {

std::string systemText(int error) {
    char buffer[256];
    // The GNU form answers a pointer that need not be the buffer.
    return strerror_r(error, buffer, sizeof buffer);
}

} // namespace

std::string FileErrorState::description() const {
    std::string text = code == ErrorCode::DriverError
                           ? driverMessage + " (" + std::to_string(driverCode) + ")"
                           : std::string(errorText(code)) + " (" + std::to_string(static_cast<int>(code)) + ")";
    if (systemError != 0)
        text += ": " + systemText(systemError);
    return text;
}

std::string FileErrorState::cause() const {
    return systemError == 0 ? description() : systemText(systemError);
}

} // namespace runtime
