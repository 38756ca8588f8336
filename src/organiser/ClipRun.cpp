#include "organiser/ClipRun.h"

#include <algorithm>

namespace organiser {

namespace {

constexpr std::size_t LinkLimit = 255;
constexpr std::string_view LinkStarts[] = {"http:", "https:", "mailto:"};
constexpr std::pair<std::string_view, ClipTargetKind> PathEnds[] = {
    {".exe", ClipTargetKind::Program}, {".lnk", ClipTargetKind::Shortcut}, {".url", ClipTargetKind::Shortcut}};

std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

// Line breaks and tabs end a link or path as a blank does: a link on one line of a longer text is the link alone.
bool isControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

std::string link(std::string_view text, std::size_t at) {
    const std::string_view taken = text.substr(at, LinkLimit);
    std::size_t end = 0;
    while (end < taken.size() && taken[end] != ' ' && taken[end] != '"' && !isControl(taken[end]))
        ++end;
    return std::string(taken.substr(0, end));
}

// The path ending at the extension found at dot: back to a double quote, or to a blank unless the extension stands
// inside an open quote (a quoted path may hold blanks; an earlier quoted word does not make blanks part of a path).
std::string path(std::string_view text, std::size_t dot, std::size_t extensionSize) {
    const std::string_view taken = text.substr(0, dot + extensionSize);
    const bool quoted = std::ranges::count(taken.substr(0, dot), '"') % 2 == 1;
    std::size_t start = dot;
    while (start > 0) {
        const char c = taken[start - 1];
        if (c == '"' || isControl(c) || (c == ' ' && !quoted))
            break;
        --start;
    }
    return std::string(taken.substr(start));
}

std::string_view trimRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || isControl(text.back())))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::vector<ClipTarget> ClipRunTargets(std::string_view text) {
    const std::string lower = asciiLower(text);
    std::vector<ClipTarget> found;
    for (std::string_view start : LinkStarts)
        if (const std::size_t at = lower.find(start); at != std::string::npos)
            if (std::string command = link(text, at); !command.empty())
                found.push_back({ClipTargetKind::Link, std::move(command)});
    for (const auto& [extension, kind] : PathEnds)
        if (const std::size_t dot = lower.find(extension); dot != std::string::npos)
            if (std::string command = path(text, dot, extension.size()); !command.empty())
                found.push_back({kind, std::move(command)});
    if (found.empty() && text.starts_with("www"))
        found.push_back({ClipTargetKind::Link, "http://" + std::string(trimRight(text))});
    return found;
}

bool ClipTextLooksRunnable(std::string_view text) {
    const std::string lower = asciiLower(text);
    return std::ranges::any_of(
        std::initializer_list<std::string_view>{"http:", "https:", "mailto:", ".exe", ".lnk", ".url"},
        [&](std::string_view s) { return lower.find(s) != std::string::npos; });
}

} // namespace organiser
