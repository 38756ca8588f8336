#pragma once
// The program reports failures of the operating system with the error codes its users know from the scripts and
// the event log: the Win32 system error numbers. Linux errors are mapped to the nearest of those codes here, in
// one table, so every service answers in the same terms.

#include <cstdint>
#include <system_error>

namespace platform {

using WindowsErrorCode = std::uint32_t;

// The codes the services answer themselves (besides what the errno table gives).
inline constexpr WindowsErrorCode kErrorSuccess = 0;
inline constexpr WindowsErrorCode kErrorInvalidFunction = 1;
inline constexpr WindowsErrorCode kErrorFileNotFound = 2;
inline constexpr WindowsErrorCode kErrorPathNotFound = 3;
inline constexpr WindowsErrorCode kErrorAccessDenied = 5;
inline constexpr WindowsErrorCode kErrorNotSameDevice = 17;
inline constexpr WindowsErrorCode kErrorGenFailure = 31;
inline constexpr WindowsErrorCode kErrorFileExists = 80;
inline constexpr WindowsErrorCode kErrorInvalidParameter = 87;
inline constexpr WindowsErrorCode kErrorDirNotEmpty = 145;
inline constexpr WindowsErrorCode kErrorAlreadyExists = 183;
inline constexpr WindowsErrorCode kErrorBadExeFormat = 193;
inline constexpr WindowsErrorCode kErrorDirectory = 267; // the start folder is not a folder
inline constexpr WindowsErrorCode kErrorNoAssociation = 1155;
inline constexpr WindowsErrorCode kErrorTimeout = 1460;

// The Win32 code nearest to a Linux errno value; 0 for 0, "GEN FAILURE" for a value the table does not know.
WindowsErrorCode WindowsErrorFromErrno(int error);
// The same for an error code of the standard library (std::filesystem, std::system_error).
WindowsErrorCode WindowsErrorFromErrorCode(const std::error_code& error);

} // namespace platform
