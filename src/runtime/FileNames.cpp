/*
 * Finds the path on disk for a name that may be written in another case. An exact match is
 * returned at once; otherwise the path is walked part by part, taking the exact entry before one
 * that differs in case.
 */
#include "runtime/FileNames.h"

#include "runtime/FixedText.h"

#include <optional>
#include <string>

namespace runtime {

namespace {

// The entry of folder whose name equals part without regard to case.
std::optional<std::string> findNoCase(const std::filesystem::path& folder, const std::string& part) {
    const std::string wanted = upper(part);
    std::optional<std::string> best;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Directory order is not fixed, so among several matches the smallest name wins: "DATA"
        // before "Data".
        if (name.size() == part.size() && upper(name) == wanted && (!best || name < *best))
            best = std::move(name);
    }
    return best;
}

} // namespace

std::filesystem::path resolveNoCase(const std::filesystem::path& folder, const std::filesystem::path& name) {
    const std::filesystem::path given = folder / name;
    std::error_code ec;
    // The link itself is tested, so a dangling symbolic link still counts as present.
    if (std::filesystem::exists(std::filesystem::symlink_status(given, ec)))
        return given;
    std::filesystem::path current = name.is_absolute() ? name.root_path() : folder;
    bool found = true;
    for (const std::filesystem::path& part : name.relative_path()) {
        const std::string text = part.string();
        if (!found || text.empty() || text == "." || text == "..") {
            current /= part;
            continue;
        }
        if (std::filesystem::exists(std::filesystem::symlink_status(current / part, ec))) {
            current /= part;
        } else if (auto real = findNoCase(current, text)) {
            current /= *real;
        } else {
            // After the first miss the remaining parts are appended as given, so a file yet to be
            // created still gets a path under the real folders.
            found = false;
            current /= part;
        }
    }
    return current;
}

} // namespace runtime
