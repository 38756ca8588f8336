#pragma once
// "List of Key Abbreviations": KEYCODES.TXT of the data folder shown read-only, with print and search. Without the
// file the window does not open.

#include "ui/WindowManager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class ViewAsciiScriptKeys;
}

namespace scripts {

inline constexpr std::string_view ViewAsciiScriptKeysProcedure = "ViewAsciiScriptKeys";
inline constexpr std::string_view KeyCodesFile = "KEYCODES.TXT";

// KEYCODES.TXT in the data folder (the folder the data files were found in, whatever folder is current now).
std::filesystem::path KeyCodesPath();

class ViewAsciiScriptKeys final : public ui::WindowManager {
public:
    explicit ViewAsciiScriptKeys(std::filesystem::path file);
    ~ViewAsciiScriptKeys() override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;

private:
    std::unique_ptr<Ui::ViewAsciiScriptKeys> form_;
    std::filesystem::path file_;
    std::vector<std::string> lines_;
};

} // namespace scripts
