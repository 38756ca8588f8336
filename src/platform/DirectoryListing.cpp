/*
 * Turns a file name into the entries it stands for. ListDirectory looks at the last part of the
 * name: without a wildcard it stats that one path, otherwise it walks the parent folder, filters
 * the entry names through MatchWildcard and sorts what is left. Both ways build their results in
 * entryOf, which yields nothing for a path it cannot stat. Failures therefore show up as absent
 * entries, not as errors.
 */
#include "platform/DirectoryListing.h"

#include "runtime/Date.h"
#include "runtime/Time.h"

#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace platform {

namespace {

// Bytes of the UTF-8 character that starts with lead (1 for a stray continuation byte).
std::size_t charLength(unsigned char lead) {
    // The highest range is tested first, so each test needs only a lower bound: 0xC3 fails the
    // first two and gives 2.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

bool matchPlain(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::string_view::npos; // where the last "*" was, to retry after it
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // Only the latest star is kept for retries. With "a*b" and "axbxb" the b first matches
            // at index 2, the leftover x sends p back behind the star, and the b at index 4 ends
            // the match.
            starP = ++p;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += charLength(static_cast<unsigned char>(name[n]));
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP;
            // The star takes whole characters, so a retry after valid UTF-8 does not start inside
            // a multi-byte one.
            starN += charLength(static_cast<unsigned char>(name[starN]));
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size() && n == name.size();
}

std::optional<DirectoryEntry> entryOf(const std::filesystem::path& path) {
    struct stat st {};
    // A link whose target is gone fails stat but passes lstat, so it is listed as the link itself.
    if (::stat(path.c_str(), &st) != 0 && ::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    DirectoryEntry entry;
    entry.path = path;
    entry.isFolder = S_ISDIR(st.st_mode);
    entry.size = entry.isFolder ? 0 : static_cast<std::uintmax_t>(st.st_size);
    entry.modified = LocalMomentOf(st.st_mtim);
    return entry;
}

} // namespace

bool HasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

bool MatchWildcard(std::string_view pattern, std::string_view name) {
    if (matchPlain(pattern, name))
        return true;
    // "name.*" stands for the name with any extension or none, as "*.*" stands for everything.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return matchPlain(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

std::vector<DirectoryEntry> ListDirectory(const std::filesystem::path& name) {
    std::vector<DirectoryEntry> entries;
    const std::string last = name.filename().string();
    if (!HasWildcard(last)) {
        if (auto entry = entryOf(name))
            entries.push_back(std::move(*entry));
        return entries;
    }
    const std::filesystem::path folder = name.has_parent_path() ? name.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    // An unreadable folder sets ec at once and yields nothing; an error on the way ends the walk
    // and keeps the entries found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entryName = it->path().filename().string();
        if (!MatchWildcard(last, entryName))
            continue;
        if (auto entry = entryOf(folder / entryName))
            entries.push_back(std::move(*entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.path.filename() < b.path.filename(); });
    return entries;
}

runtime::Moment LocalMomentOf(const std::timespec& time) {
    std::tm local{};
    if (localtime_r(&time.tv_sec, &local) == nullptr)
        return {};
    // A leap second arrives as 60 and is held at 59; nanoseconds become hundredths, so 987654321
    // gives 98.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return {runtime::makeDate(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900),
            runtime::makeTime(local.tm_hour, local.tm_min, second, static_cast<int>(time.tv_nsec / 10000000))};
}

} // namespace platform
