#pragma once
// "List Properties": the shown columns and every field of a list side by side, with buttons that move, add and
// hide columns between them; the current column's header, offsets, justifications, width and flags; the list
// box's place, size, line height, scroll bars and font. Every change is applied to the list at once; a control
// whose option bit the list does not allow is disabled, and the place and size are shown only for a list the user
// may place. "&Default" goes back to the declared layout; "&Close" only closes.

#include "ui/WindowManager.h"
#include "ui_XplorePropertiesWindow.h"

#include <string_view>

namespace lists {

class XploreProperties;

inline constexpr std::string_view XplorePropertiesWindowProcedure = "XplorePropertiesWindow";

class XplorePropertiesWindow final : public ui::WindowManager {
public:
    explicit XplorePropertiesWindow(XploreProperties& properties);

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;

private:
    void enableControls();
    void connectLive();
    // Shows the lists, the current column and the list box as the properties hold them.
    void display();

    Ui::XplorePropertiesWindow form_;
    XploreProperties& properties_;
};

} // namespace lists
