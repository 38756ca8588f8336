#pragma once
// The data container as the problem report may send it: a copy taken in one consistent read, with every stored
// password blanked (the user lock's, the news passwords of the messages, the users' own). The live file is never
// sent.

#include <filesystem>
#include <optional>
#include <string>

namespace reports {

// Writes the copy of source to target (which must not exist). Answers the reason when no safe copy could be made;
// then nothing is left at target.
std::optional<std::string> PrivateDatabaseCopy(const std::filesystem::path& source,
                                               const std::filesystem::path& target);

} // namespace reports
