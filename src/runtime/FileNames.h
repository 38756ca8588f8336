#pragma once
// File names matched without regard to case, as the program names its files in more than one spelling
// ("QV98EVNT.LOG" and "QV98Evnt.LOG" are one file).

#include <filesystem>

namespace runtime {

// The real path of the file or folder name names inside folder, whatever the case of its letters (ASCII and Latin-1
// letters fold). Each part of a relative name is matched in turn; an exact match wins, and of several names that
// differ only in case the first in byte order is taken. Parts that do not exist are kept as given, so the answer
// for a file not yet created is where to create it.
std::filesystem::path resolveNoCase(const std::filesystem::path& folder, const std::filesystem::path& name);

} // namespace runtime
