#pragma once
// The prompt for a file token: the answer, which "Select File..." can fill from a file dialog.

#include "scripts/TemplateTokenAsk.h"
#include "ui_TemplateTokenAskFile.h"

namespace scripts {

inline constexpr std::string_view TemplateTokenAskFileProcedure = "TemplateTokenAskFile";
inline constexpr std::string_view ChooseAFileTitle = "Choose a File";
inline constexpr std::string_view AllFilesFilter = "All Files|*.*";

class TemplateTokenAskFile final : public TemplateTokenAsk {
public:
    TemplateTokenAskFile(std::string_view prompt, std::string answer, runtime::ErrorClass& errors);

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    Ui::TemplateTokenAskFile form_;
};

} // namespace scripts
