#pragma once
// Deleting to the recycle bin on Linux: the freedesktop.org Trash. The item goes to <trash>/files under a name
// free in the trash, and <trash>/info/<that name>.trashinfo records where it came from and when, so a file manager
// can restore it. The home trash is $XDG_DATA_HOME/Trash (~/.local/share/Trash when the variable is unset).

#include "platform/WindowsErrorCode.h"
#include "runtime/Clock.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class FreedesktopTrash {
public:
    // The clock gives the deletion date written into the info file (local time).
    explicit FreedesktopTrash(std::filesystem::path folder = homeTrash(), const runtime::Clock* clock = nullptr);

    static std::filesystem::path homeTrash();

    const std::filesystem::path& folder() const { return folder_; }

    // Moves a file or a whole folder (given by its absolute name) into the trash. 0 or the Win32 code of the
    // failure; on failure nothing is left behind in the trash and the item stays where it was.
    WindowsErrorCode trash(const std::filesystem::path& item) const;

    // The Path value of an info file: the absolute name with every byte outside letters, digits, "-._~" and "/"
    // written as %XX.
    static std::string escapePath(std::string_view path);

private:
    std::filesystem::path folder_;
    const runtime::Clock* clock_;
};

} // namespace platform
