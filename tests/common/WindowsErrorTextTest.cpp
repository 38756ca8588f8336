/*
 * Checks the texts for Windows error codes by samples, by a scan of the code range against the
 * naming rule, and through the codes that Linux errors map to. WindowsErrorName gives an empty
 * optional for a code without a name, where WindowsErrorText falls back to a text with the number.
 */
#include "common/WindowsErrorText.h"
#include "platform/WindowsErrorCode.h"

#include <gtest/gtest.h>

#include <cerrno>

using engine::WindowsErrorName;
using engine::WindowsErrorText;

namespace {

TEST(WindowsErrorTextTest, NamesOfTheCodes) {
    struct Case {
        std::uint32_t code;
        const char* text;
    };
    // The last four have no name: 0 and 2405 lie just outside the named range, 35 is a gap within
    // it, and the largest 32-bit value must print unsigned, not as -1.
    const Case cases[] = {
        {1, "INVALID FUNCTION"},
        {2, "FILE NOT FOUND"},
        {3, "PATH NOT FOUND"},
        {5, "ACCESS DENIED"},
        {32, "SHARING VIOLATION"},
        {82, "CANNOT MAKE"},
        {100, "TOO MANY SEMAPHORES"},
        {145, "DIR NOT EMPTY"},
        {183, "ALREADY EXISTS"},
        {193, "BAD EXE FORMAT"},
        {194, "ITERATED DATA EXCEEDS 64k"},
        {267, "DIRECTORY"},
        {1155, "NO ASSOCIATION"},
        {1223, "CANCELLED"},
        {1400, "INVALID WINDOW HANDLE"},
        {1409, "HOTKEY ALREADY REGISTERED"},
        {2404, "DEVICE IN USE"},
        {0, "ERROR CODE 0"},
        {35, "ERROR CODE 35"},
        {2405, "ERROR CODE 2405"},
        {4294967295u, "ERROR CODE 4294967295"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowsErrorText(c.code), c.text) << c.code;
}

TEST(WindowsErrorTextTest, TheTableFollowsTheNamingRule) {
    EXPECT_GE(engine::WindowsErrorNameCount(), 492u);
    std::size_t named = 0;
    // The scan runs past 2404 so that a name just above the range is caught too.
    for (std::uint32_t code = 0; code <= 2500; ++code) {
        const auto name = WindowsErrorName(code);
        if (!name)
            continue;
        ++named;
        EXPECT_GE(code, 1u);
        EXPECT_LE(code, 2404u);
        EXPECT_EQ(name->find('_'), std::string_view::npos) << code;
        EXPECT_FALSE(name->empty());
        EXPECT_NE(name->front(), ' ');
        EXPECT_NE(name->back(), ' ');
    }
    // A larger count here would mean that the scan did not reach some entry.
    EXPECT_EQ(named, engine::WindowsErrorNameCount());
}

TEST(WindowsErrorTextTest, EveryCodeTheLinuxErrorsMapToHasAName) {
    // Covers 1 to 133, including numbers Linux leaves unassigned, such as 41, which must still map
    // to a named code.
    for (int error = 1; error < 134; ++error) {
        const platform::WindowsErrorCode code = platform::WindowsErrorFromErrno(error);
        EXPECT_TRUE(WindowsErrorName(code).has_value()) << "errno " << error << " -> " << code;
    }
}

} // namespace
