/*
 * Saves a user's list layout to an ini section and restores it, provided the list's declared
 * format still describes the same design. Write stores the declared format beside the user's own;
 * Read compares that stored copy with the present declaration before it takes anything else, then
 * brings the date pictures up to date and overlays the saved values on the current look. Both
 * sides build their entry names through the same prefixes and helper, so a layout is found again
 * only under the same section and control name.
 */
#include "lists/XploreLayout.h"

#include "ui/ListFormat.h"

#include <utility>

namespace lists {

namespace {
// These prefixes are the stored form of a layout: changing one makes the values already saved
// under it unreachable.
constexpr std::string_view FormatKey = "XploreFormatString-";
constexpr std::string_view DeclaredKey = "XploreOrigFormatString-";
constexpr std::string_view XKey = "XploreXpos-";
constexpr std::string_view YKey = "XploreYpos-";
constexpr std::string_view HeightKey = "XploreHeight-";
constexpr std::string_view WidthKey = "XploreWidth-";
constexpr std::string_view HScrollKey = "XploreHscroll-";
constexpr std::string_view VScrollKey = "XploreVscroll-";
constexpr std::string_view LineHeightKey = "XploreLineHeight-";
constexpr std::string_view FontKey = "XploreFont-";
constexpr std::string_view PointKey = "XplorePoint-";
constexpr std::string_view ColorKey = "XploreColor-";
constexpr std::string_view StyleKey = "XploreStyle-";
constexpr std::string_view PrevColKey = "XplorePrevCol-";
constexpr std::string_view AscDescKey = "XploreAscDesc-";
constexpr std::string_view NeutralDate = "d";
constexpr int MaxLineHeight = 255; // the line height is kept in a byte

// Joins prefix, control name and suffix: for a control named List, the first format's key is
// "XploreFormatString-List1".
std::string key(std::string_view name, std::string_view control, std::string_view suffix = {}) {
    return std::string(name) + std::string(control) + std::string(suffix);
}

// A picture counts as a date by its first letter alone, in either case; an empty one does not.
bool isDate(const std::string& picture) {
    return !picture.empty() && (picture.front() == 'd' || picture.front() == 'D');
}

// The error detail is dropped, as callers only need to know whether the text could be parsed.
std::optional<ui::ListFormat> parsed(std::string_view text) {
    ui::ListFormatError error;
    return ui::ListFormat::parse(text, error);
}
} // namespace

// Equal texts match at once, even when they cannot be parsed. Otherwise both must parse, and they
// are compared as rebuilt text after their date pictures are made alike.
bool XploreLayout::SameDesign(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    std::optional<ui::ListFormat> left = parsed(a);
    std::optional<ui::ListFormat> right = parsed(b);
    if (!left || !right)
        return false;
    // With every date picture set to the same neutral one, formats differing only in, say, "d6"
    // against "d17" give equal texts, while another difference that shows in the text still
    // counts.
    left->replaceDatePictures(NeutralDate);
    right->replaceDatePictures(NeutralDate);
    return left->text() == right->text();
}

std::string XploreLayout::Redate(const std::string& saved, const std::string& declared) {
    std::optional<ui::ListFormat> format = parsed(saved);
    const std::optional<ui::ListFormat> design = parsed(declared);
    if (!format || !design)
        return saved;
    // Unless a picture really changes, the saved text is returned exactly as it was, not rebuilt
    // from the parsed format.
    bool changed = false;
    for (ui::ListColumn& column : format->columns) {
        // Matched by field rather than by position, because the user may have moved columns. A
        // column whose field is not in the declared format keeps its saved picture.
        const ui::ListColumn* declaredColumn = design->columnOf(column.field);
        // Both pictures must be dates, so a column that is a date on one side only is left alone.
        if (declaredColumn && isDate(column.picture) && isDate(declaredColumn->picture) &&
            column.picture != declaredColumn->picture) {
            column.picture = declaredColumn->picture;
            changed = true;
        }
    }
    return changed ? format->text() : saved;
}

std::optional<XploreLayout> XploreLayout::Read(const runtime::IniFile& ini, std::string_view section,
                                               std::string_view control, const std::string& declared,
                                               const ListLook& current, bool placed) {
    // The stored declaration doubles as the sign that a layout exists: when it is empty nothing
    // was saved, and no other key is looked at.
    const std::string stored = ini.get(section, key(DeclaredKey, control));
    if (stored.empty() || !SameDesign(stored, declared))
        return std::nullopt;
    XploreLayout layout;
    layout.declared = declared;
    // One list format per list for now; the key numbers them from 1.
    const std::string format = ini.get(section, key(FormatKey, control, "1"), declared);
    // The fallback for a missing format is the declared one, which Redate then returns unchanged.
    layout.formats.push_back(Redate(format, declared));
    ListLook& look = layout.look;
    // Starting from the current look means that a value rejected below simply leaves the current
    // one standing.
    look = current;
    look.hscroll = ini.getLong(section, key(HScrollKey, control), current.hscroll) != 0;
    look.vscroll = ini.getLong(section, key(VScrollKey, control), current.vscroll) != 0;
    const long lineHeight = ini.getLong(section, key(LineHeightKey, control), current.lineHeight);
    // Checked while still a long, before narrowing to int: 0, negative numbers and anything above
    // 255 are ignored.
    if (lineHeight > 0 && lineHeight <= MaxLineHeight)
        look.lineHeight = int(lineHeight);
    look.font = ini.get(section, key(FontKey, control), current.font);
    if (look.font.empty())
        look.font = current.font;
    const long point = ini.getLong(section, key(PointKey, control), current.point);
    // The point size shares the line height's limit of 1 to 255.
    if (point > 0 && point <= MaxLineHeight)
        look.point = int(point);
    look.colour = int(ini.getLong(section, key(ColorKey, control), current.colour));
    look.style = int(ini.getLong(section, key(StyleKey, control), current.style));
    if (placed) {
        look.x = int(ini.getLong(section, key(XKey, control), current.x));
        look.y = int(ini.getLong(section, key(YKey, control), current.y));
        const long height = ini.getLong(section, key(HeightKey, control), current.height);
        const long width = ini.getLong(section, key(WidthKey, control), current.width);
        // Height and width are taken together or not at all, so a saved height of 120 with a width
        // of 0 changes neither.
        if (height > 0 && width > 0) {
            look.height = int(height);
            look.width = int(width);
        }
    }
    layout.prevCol = int(ini.getLong(section, key(PrevColKey, control), 0));
    layout.descending = ini.getLong(section, key(AscDescKey, control), 0) != 0;
    return layout;
}

// Gathers every entry first and hands them over in a single put, whose result is returned.
// Position and size are written whether or not a later Read is allowed to place the list.
bool XploreLayout::Write(runtime::IniFile& ini, std::string_view section, std::string_view control) const {
    std::vector<std::pair<std::string, std::string>> entries;
    // Keys count from 1 while the vector counts from 0; Read asks for number 1.
    for (std::size_t n = 0; n < formats.size(); ++n)
        entries.emplace_back(key(FormatKey, control, std::to_string(n + 1)), formats[n]);
    entries.emplace_back(key(DeclaredKey, control), declared);
    entries.emplace_back(key(XKey, control), std::to_string(look.x));
    entries.emplace_back(key(YKey, control), std::to_string(look.y));
    entries.emplace_back(key(HeightKey, control), std::to_string(look.height));
    entries.emplace_back(key(WidthKey, control), std::to_string(look.width));
    entries.emplace_back(key(HScrollKey, control), look.hscroll ? "1" : "0");
    entries.emplace_back(key(VScrollKey, control), look.vscroll ? "1" : "0");
    entries.emplace_back(key(LineHeightKey, control), std::to_string(look.lineHeight));
    entries.emplace_back(key(FontKey, control), look.font);
    entries.emplace_back(key(PointKey, control), std::to_string(look.point));
    entries.emplace_back(key(ColorKey, control), std::to_string(look.colour));
    entries.emplace_back(key(StyleKey, control), std::to_string(look.style));
    entries.emplace_back(key(PrevColKey, control), std::to_string(prevCol));
    entries.emplace_back(key(AscDescKey, control), descending ? "1" : "0");
    return ini.put(section, entries);
}

} // namespace lists
