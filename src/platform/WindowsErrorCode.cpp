#include "platform/WindowsErrorCode.h"

#include <cerrno>

namespace platform {

namespace {

struct ErrnoMapping {
    int error;
    WindowsErrorCode code;
};

// errno -> the Win32 code a Windows program would have met in the same situation.
constexpr ErrnoMapping kErrnoTable[] = {
    {EPERM, kErrorAccessDenied},
    {ENOENT, kErrorFileNotFound},
    {ESRCH, kErrorInvalidParameter},
    {EINTR, 995}, // OPERATION ABORTED
    {EIO, 1117},  // IO DEVICE
    {ENXIO, 55},  // DEV NOT EXIST
    {E2BIG, 206}, // FILENAME EXCED RANGE: the command line is too long
    {ENOEXEC, kErrorBadExeFormat},
    {EBADF, 6},    // INVALID HANDLE
    {ECHILD, 128}, // WAIT NO CHILDREN
    {EAGAIN, 89},  // NO PROC SLOTS
    {ENOMEM, 8},   // NOT ENOUGH MEMORY
    {EACCES, kErrorAccessDenied},
    {EFAULT, 487}, // INVALID ADDRESS
    {EBUSY, 170},  // BUSY
    {EEXIST, kErrorAlreadyExists},
    {EXDEV, kErrorNotSameDevice},
    {ENODEV, 55}, // DEV NOT EXIST
    {ENOTDIR, kErrorPathNotFound},
    {EISDIR, kErrorAccessDenied},
    {EINVAL, kErrorInvalidParameter},
    {ENFILE, 4}, // TOO MANY OPEN FILES
    {EMFILE, 4}, // TOO MANY OPEN FILES
    {ENOTTY, kErrorInvalidFunction},
    {ETXTBSY, 32},       // SHARING VIOLATION: the file is in use
    {EFBIG, 223},        // FILE TOO LARGE
    {ENOSPC, 112},       // DISK FULL
    {ESPIPE, 132},       // SEEK ON DEVICE
    {EROFS, 19},         // WRITE PROTECT
    {EMLINK, 1142},      // TOO MANY LINKS
    {EPIPE, 109},        // BROKEN PIPE
    {ERANGE, 534},       // ARITHMETIC OVERFLOW
    {ENAMETOOLONG, 206}, // FILENAME EXCED RANGE
    {ENOLCK, 33},        // LOCK VIOLATION
    {ENOSYS, 120},       // CALL NOT IMPLEMENTED
    {ENOTEMPTY, kErrorDirNotEmpty},
    {ELOOP, 1921}, // CANT RESOLVE FILENAME
    {ENOTSUP, 50}, // NOT SUPPORTED
    {ETIMEDOUT, kErrorTimeout},
    {ECONNREFUSED, 1225}, // CONNECTION REFUSED
    {ENETUNREACH, 1231},  // NETWORK UNREACHABLE
    {EHOSTUNREACH, 1232}, // HOST UNREACHABLE
    {ECONNABORTED, 1236}, // CONNECTION ABORTED
    {ECONNRESET, 64},     // NETNAME DELETED
    {EDQUOT, 1816},       // NOT ENOUGH QUOTA
    {ECANCELED, 1223},    // CANCELLED
    {ELIBBAD, kErrorBadExeFormat},
};

} // namespace

WindowsErrorCode WindowsErrorFromErrno(int error) {
    if (error == 0)
        return kErrorSuccess;
    for (const ErrnoMapping& m : kErrnoTable)
        if (m.error == error)
            return m.code;
    return kErrorGenFailure;
}

WindowsErrorCode WindowsErrorFromErrorCode(const std::error_code& error) {
    if (!error)
        return kErrorSuccess;
    const std::error_condition condition = error.default_error_condition();
    if (condition.category() == std::generic_category())
        return WindowsErrorFromErrno(condition.value());
    return kErrorGenFailure;
}

} // namespace platform
