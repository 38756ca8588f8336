#pragma once
// What the clipboard list's Run command finds in a saved text: web and mail links, which go to the desktop's
// opener, and program or shortcut paths, which are only started after the user saw and confirmed them (the text
// may come from anywhere). Searches look at the text with ASCII letters lower-cased, so every position found is a
// position in the text itself and extraction keeps the text's own letters.

#include <string>
#include <string_view>
#include <vector>

namespace organiser {

enum class ClipTargetKind {
    Link,    // http:, https:, mailto: or a "www" start: handed to the desktop's opener
    Program, // a path ending ".exe": started as a program once confirmed
    Shortcut // a path ending ".lnk" or ".url": handed to the desktop's opener once confirmed
};

struct ClipTarget {
    ClipTargetKind kind = ClipTargetKind::Link;
    std::string command;

    bool operator==(const ClipTarget&) const = default;
};

// Each search finds at most one target, in this order: "http:", "https:", "mailto:", ".exe", ".lnk", ".url"; a text
// beginning with "www" (lower case) and holding none of them gives "http://" and the text without trailing blanks.
std::vector<ClipTarget> ClipRunTargets(std::string_view text);

// The list shows texts that hold a link or a path in the link colour.
bool ClipTextLooksRunnable(std::string_view text);

} // namespace organiser
