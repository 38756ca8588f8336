#pragma once
// What an entry completes to as the user types: the first known value that begins with the typed text (case
// ignored) or that the text matches as a wildcard pattern ("*", "?"). The values come from a list, or from a data
// file read in the order of one of its keys. It also keeps the typed text from one keystroke to the next, so a
// key that only deletes (Backspace) never completes to the value just refused. No widgets here.

#include "runtime/FileManager.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

class TypeAhead {
public:
    // Values from a list the caller keeps (it may change between keystrokes).
    void UseList(const std::vector<std::string>& values);
    // Values from a field of an open data file, by a key (its number in the declaration).
    void UseFile(runtime::FileManager& manager, int key, std::string_view field);

    // The first value the text finds (its position from 1 in the list; 1 in a file); 0 when none does. The value
    // found is left in Matched(). The file's record buffer is left as it was.
    int GetQueueMatch(std::string_view text);
    const std::string& Matched() const { return matched_; }

    // One keystroke: typed is the entry's text up to the cursor. Answers the value to show when the text
    // completes; when nothing matches the completion is disarmed until Arm.
    std::optional<std::string> TakeKey(std::string_view typed);
    // A key that deletes: the remembered text loses its last character and nothing completes.
    void TakeDelete();
    void Arm() { armed_ = true; }
    void Disarm() { armed_ = false; }
    bool Armed() const { return armed_; }
    const std::string& LastTyped() const { return lastTyped_; }

private:
    bool Fits(std::string_view text, std::string_view value) const;

    const std::vector<std::string>* list_ = nullptr;
    runtime::FileManager* manager_ = nullptr;
    int key_ = 0;
    int field_ = -1;
    std::string matched_;
    std::string lastTyped_;
    bool armed_ = false;
};

} // namespace desktop
