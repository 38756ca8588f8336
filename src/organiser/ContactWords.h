#pragma once
// The names and texts the contact windows share: their procedure names (also their sections of the window
// position file and their single-instance names), titles, sizes and user events.

#include "ui/Events.h"

#include <string_view>

namespace organiser {

inline constexpr std::string_view UpdateContactsProcedure = "UpdateContacts";
inline constexpr std::string_view BrowseContactsProcedure = "BrowseContacts";
inline constexpr std::string_view BrowseContactCategories2PaneProcedure = "BrowseContactCategories2Pane";
inline constexpr std::string_view UpdateContactCategoriesProcedure = "UpdateContactCategories";
inline constexpr std::string_view SelectContactCategoriesProcedure = "SelectContactCategories";

// The history key of the contact forms: Ctrl+' puts back the value a field had when the form opened.
inline constexpr int HistoryKey = 734;

// The list enhancement's layouts: the first list of a window and its second.
inline constexpr std::string_view FirstListName = "?Browse:1";
inline constexpr std::string_view SecondListName = "?List";

// Posted by a list window to itself once it is open, so its list enhancement reads its columns.
inline constexpr int BrowseOpened = 1081;
inline constexpr int SecondBrowseOpened = 1086;

// Sheet tabs are painted with these colours everywhere.
inline constexpr int TabColours[] = {-1, -1, 0, 0, 1, -1, 10987431};

} // namespace organiser
