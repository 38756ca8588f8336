/*
 * Checks two ways of arriving at a Windows error code: from a plain errno value, through a table
 * of pairs, and from a std::error_code, where the category decides whether its number can be read
 * as an errno.
 */
#include "platform/WindowsErrorCode.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

using namespace platform;

namespace {

TEST(WindowsErrorCodeTest, LinuxErrorsMapToTheNearestWindowsCode) {
    struct Case {
        int error;
        WindowsErrorCode code;
    };
    const Case cases[] = {
        {0, 0},        {ENOENT, 2},    {ENOTDIR, 3},      {EACCES, 5},   {EPERM, 5},          {ENOMEM, 8},
        {EXDEV, 17},   {ETXTBSY, 32},  {EINVAL, 87},      {ENOSPC, 112}, {ENAMETOOLONG, 206}, {ENOTEMPTY, 145},
        {EEXIST, 183}, {ENOEXEC, 193}, {ETIMEDOUT, 1460}, {EROFS, 19},   {ECANCELED, 1223},   {EHWPOISON, 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowsErrorFromErrno(c.error), c.code) << c.error;
}

TEST(WindowsErrorCodeTest, StandardLibraryErrorsMapThroughTheirErrno) {
    std::error_code ec;
    static_cast<void>(std::filesystem::file_size("/velmora/no/such/file", ec));
    EXPECT_EQ(WindowsErrorFromErrorCode(ec), kErrorFileNotFound);
    EXPECT_EQ(WindowsErrorFromErrorCode(std::make_error_code(std::errc::permission_denied)), kErrorAccessDenied);
    EXPECT_EQ(WindowsErrorFromErrorCode({}), kErrorSuccess);
    // io_errc::stream belongs to the iostream category, so its number is not an errno and must not
    // be looked up as one; the general failure code is expected instead.
    EXPECT_EQ(WindowsErrorFromErrorCode(std::make_error_code(std::io_errc::stream)), kErrorGenFailure);
}

} // namespace
