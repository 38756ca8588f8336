#pragma once
// "Edit Script as Text: Reference": builds one command line for the script text on the clipboard, from a key with
// its modifier, a reserved value name or a command template. Close puts the built text on the clipboard, and only
// when it differs from what the clipboard held, so a clipboard left alone is never rewritten.

#include "ui/WindowManager.h"

#include <array>
#include <memory>
#include <string>

namespace Ui {
class ScriptTextReference;
}
namespace platform {
class Clipboard;
}

namespace scripts {

inline constexpr std::string_view ScriptTextReferenceProcedure = "ScriptTextReference";
inline constexpr std::size_t CommandTemplateSize = 80;

// The command templates, in the order offered; each reads back as the command it shows.
inline constexpr std::array<std::string_view, 30> CommandTemplates{
    "KEYS keys",
    "FOCUS window_title optional_contents",
    "WAIT Or 999 window_title optional_content",
    "WAIT And 999 window_title optional_content",
    "DISPLAY message title button_text /MODAL",
    "START program_to_start start_in WAIT=999 /TRANSLATE",
    "IF value_name < compare_to_this",
    "IF value_name > compare_to_this",
    "IF value_name = compare_to_this",
    "IF value_name <> compare_to_this",
    "IFTIME 999",
    "IFTIMELESS 999",
    "IFWINDOW window_title",
    "IFNOTWINDOW window_title",
    "END",
    "FILE Copy filename_1 filename_2",
    "FILE Move filename_1 filename_2",
    "FILE Delete filename_1",
    "FILE \"Make Directory\" filename_1",
    "FILE \"Remove Directory\" filename_1",
    "FILE \"Get File Date\" filename_1",
    "FILE \"Get File Time\" filename_1",
    "FILE \"Get File Size\" filename_1",
    "FILE \"If File Exists\" filename_1",
    "FILE \"Log Windows\" filename_1",
    "SET value_name value",
    "SCRIPT script_filename \"Insert (Execute and continue)\"",
    "CLOSE program_file_name",
    "EMAIL 999",
    "EXIT",
};

class ScriptTextReference final : public ui::WindowManager {
public:
    explicit ScriptTextReference(platform::Clipboard& clipboard);
    ~ScriptTextReference() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;

private:
    void append(const std::string& reference);

    std::unique_ptr<Ui::ScriptTextReference> form_;
    platform::Clipboard& clipboard_;
    std::string original_;
    std::string text_;
};

} // namespace scripts
