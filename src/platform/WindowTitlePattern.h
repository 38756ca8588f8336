#pragma once
// How a script step names a window: an exact title, "*phrase" for a title that contains the phrase, "prefix*" for
// a title that begins with the prefix, and a leading "~" that means the window must not exist (the caller acts on
// it; the match itself ignores it). Case is ignored and trailing blanks do not count on either side.

#include <string>
#include <string_view>

namespace platform {

class WindowTitlePattern {
public:
    explicit WindowTitlePattern(std::string_view pattern);

    bool matches(std::string_view title) const;
    // The pattern began with "~".
    bool mustNotExist() const { return mustNotExist_; }

private:
    std::string pattern_; // upper-cased, clipped, without the "~"
    bool mustNotExist_ = false;
};

} // namespace platform
