#pragma once
// "Preferences" of the graphs: the sixteen bar colours in order, moved up and down ("&Reset" puts back their first
// order), and the legend's font. It edits the preferences it is given; the caller keeps them when it ends.

#include "ui/WindowManager.h"
#include "ui_XplorePreferencesWindow.h"

#include <string_view>

namespace lists {

struct XplorePreferences;

inline constexpr std::string_view XplorePreferencesWindowProcedure = "XplorePreferencesWindow";

class XplorePreferencesWindow final : public ui::WindowManager {
public:
    static constexpr char LegendFontTitle[] = "Select font for vertical legend on graphs";

    explicit XplorePreferencesWindow(XplorePreferences& preferences);

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    void showColours(int row);
    void showFont();

    Ui::XplorePreferencesWindow form_;
    XplorePreferences& preferences_;
};

} // namespace lists
