#pragma once
// The text of the required-field message: a template with the placeholders "@PROMPT", "@MSG", "@TIP" and
// "@FIELD" (found without regard to case) filled from the missing field. Kept apart from the widgets so the
// wording is tested on its own.

#include <string>
#include <string_view>

namespace desktop {

inline constexpr std::string_view ReqFldTitle = "Missing Information";
inline constexpr std::string_view ReqFldTemplate = "@PROMPT must be entered.";

struct ReqFldNames {
    std::string prompt;  // the field's prompt, "&" and ":" already removed
    std::string message; // its status-bar message
    std::string tip;     // its tool tip
    std::string field;   // the name of the record field it edits
};

// A prompt as the message shows it: every "&" and ":" removed.
std::string PromptText(std::string_view prompt);

// The template with each placeholder replaced: the prompt and the field name in double quotes (the prompt
// clipped), the message and tip as they are. Text put in is not searched again, so a prompt that itself holds a
// placeholder is shown as it is.
std::string ReqFldMessage(std::string_view text, const ReqFldNames& names);

} // namespace desktop
