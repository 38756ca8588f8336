#pragma once
// The prompt for a window token: the answer, typed or picked from the titles of the desktop's top-level windows as
// they stood when the prompt opened, with examples of the three ways to name a window.

#include "platform/WindowSystem.h"
#include "scripts/TemplateTokenAsk.h"
#include "ui_TemplateTokenAskWindow.h"

namespace scripts {

inline constexpr std::string_view TemplateTokenAskWindowProcedure = "TemplateTokenAskWindow";

class TemplateTokenAskWindow final : public TemplateTokenAsk {
public:
    // The titles are listed through a window list of the prompt's own; excludeHidden leaves invisible windows out.
    TemplateTokenAskWindow(std::string_view prompt, std::string answer, runtime::ErrorClass& errors,
                           platform::WindowSystem& windows, bool excludeHidden);

protected:
    ui::Level Init() override;

private:
    Ui::TemplateTokenAskWindow form_;
    platform::WindowSystem& windows_;
    bool excludeHidden_;
};

} // namespace scripts
