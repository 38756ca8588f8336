#pragma once
// The names the clipboard windows share: their procedure names (also their sections of the window position file).

#include <string_view>

namespace organiser {

inline constexpr std::string_view BrowseClipboardProcedure = "BrowseClipboard";
inline constexpr std::string_view UpdateClipboardProcedure = "UpdateClipboard";
inline constexpr std::string_view SelectClipboardCategoryProcedure = "SelectClipboardCategory";
inline constexpr std::string_view UpdateClipboardCategoriesProcedure = "UpdateClipboardCategories";
inline constexpr std::string_view BrowseClipboardCategoriesProcedure = "BrowseClipboardCategories";

// Entries captured without a category of their own are filed here; it needs no CLIPBOARDCATEGORIES row.
inline constexpr std::string_view GeneralClipCategory = "General";

} // namespace organiser
