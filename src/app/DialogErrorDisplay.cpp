/*
 * Maps the runtime's icon to the dialog library's, echoes the message to standard error, then
 * shows the box and hands its answer back unchanged.
 */
#include "app/DialogErrorDisplay.h"

#include "ui/Dialogs.h"

#include <iostream>

namespace engine {

int DialogErrorDisplay::show(std::string_view title, std::string_view text, runtime::Icon icon, int buttons,
                             int defaultButton) {
    // Exclamation is the starting value, so an icon outside the four cases still gets a defined
    // picture.
    ui::Icon shown = ui::Icon::Exclamation;
    switch (icon) {
    case runtime::Icon::Information:
        shown = ui::Icon::Information;
        break;
    case runtime::Icon::Question:
        shown = ui::Icon::Question;
        break;
    case runtime::Icon::Hand:
        shown = ui::Icon::Hand;
        break;
    case runtime::Icon::Exclamation:
        break;
    }
    std::cerr << "velmora: " << title << ": " << text << '\n'; // also for a desktop that shows no windows
    return ui::dialogs().message(text, title, shown, buttons, defaultButton);
}

} // namespace engine
