#pragma once
// The prompt for a text token: the answer, and two helpers that put references behind it, a key with its modifier
// ("Key Code", "&Append") and a reserved value name ("Value", "A&ppend").

#include "scripts/TemplateTokenAsk.h"
#include "ui_TemplateTokenAskText.h"

namespace scripts {

inline constexpr std::string_view TemplateTokenAskTextProcedure = "TemplateTokenAskText";

class TemplateTokenAskText final : public TemplateTokenAsk {
public:
    TemplateTokenAskText(std::string_view prompt, std::string answer, runtime::ErrorClass& errors);

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    Ui::TemplateTokenAskText form_;
};

} // namespace scripts
