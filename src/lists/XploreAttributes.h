#pragma once
// The codes of a list's column attribute commands (XploreClass::ModColAttribute, SpinColAttribute), each with the
// list enhancement's event that asks for it. The commands and their dialogs (header text, colours, font, list
// properties, graph preferences) are in XploreAttributes.cpp.

#include "lists/XploreEvents.h"

#include <string_view>

namespace lists {

// The codes of the toggles and justifications.
struct Toggle {
    std::string_view code;
    int event;
};
constexpr Toggle Toggles[] = {{"FXD", event::ToggleFixed},      {"ULI", event::ToggleUnderline},
                              {"BDR", event::ToggleBorder},     {"RSZ", event::ToggleResize},
                              {"HSC", event::HorizontalScroll}, {"VSC", event::VerticalScroll},
                              {"CLR", event::ColumnColours},    {"EQL", event::ToggleFilterEqual}};

struct SpinCode {
    std::string_view code;
    int event;
    const char* caption; // nullptr: the column's header
    const char* prompt;
};
constexpr SpinCode Spins[] = {{"WID", event::ColumnWidth, nullptr, "Width:"},
                              {"HOS", event::HeaderOffset, nullptr, "Header offset:"},
                              {"DOS", event::DataOffset, nullptr, "Data offset:"},
                              {"XPS", event::ListX, "X Pos", "X Pos:"},
                              {"YPS", event::ListY, "Y Pos", "Y Pos:"},
                              {"BWI", event::ListWidth, "Width", "Width:"},
                              {"BHI", event::ListHeight, "Height", "Height:"},
                              {"LHI", event::LineHeight, "Line Height", "Line Height:"}};

struct Justification {
    int event;
    bool header;
    char letter;
};
constexpr Justification Justifications[] = {
    {event::HeaderJustifyLeft, true, 'L'},   {event::HeaderJustifyRight, true, 'R'},
    {event::HeaderJustifyCentre, true, 'C'}, {event::HeaderJustifyDecimal, true, 'D'},
    {event::DataJustifyLeft, false, 'L'},    {event::DataJustifyRight, false, 'R'},
    {event::DataJustifyCentre, false, 'C'},  {event::DataJustifyDecimal, false, 'D'}};

} // namespace lists
