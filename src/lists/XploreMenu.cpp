/*
 * Builds a list's popup menu from constant tables and adjusts it to the column and value it is
 * opened on. Build comes first: it filters the tables by the option mask and puts the window's own
 * items in front. Prepare can then run before each showing, changing texts, check marks and
 * enabled states in place without adding or removing items. Both rely on the short item names,
 * which Find looks up through all levels of the tree.
 */
#include "lists/XploreMenu.h"

#include "lists/XploreEvents.h"
#include "runtime/FixedText.h"

#include <cstdint>

namespace lists {

namespace {

using ui::MenuItem;

// Any of these bits allows the item; 0 allows it always.
struct Entry {
    // The key for Find, which stops at the first match: names must be unique over the whole menu,
    // the window's own items included.
    const char* name;
    const char* text; // "+" first: a check item; "-": a separator
    int event;
    std::uint32_t bits;
};

constexpr std::uint32_t Always = 0;
constexpr std::uint32_t XploreBits = 0xEDEFEFFF;
// Covers the bits of both separators in the list box table, 0x1E00000 and 0x1C000000, so the
// submenu is present whenever either of them would be.
constexpr std::uint32_t ListBoxBits = 0x1FE00000;

// Build fills in the two empty texts by position, 2 and 3. All entries here are unconditional,
// which keeps those positions fixed; a reordered or conditional entry would shift them.
constexpr Entry OutputItems[] = {
    {"PVW", "Print All", event::PrintAll, Always}, {"PPG", "Print Page", event::PrintPage, Always},
    {"ASC", "", event::ExportText, Always},        {"HTM", "", event::ExportHtml, Always},
    {"GBR", "Graph on", event::Graph, Always},
};

// The "Add Filter of" texts are only beginnings: Prepare replaces them with the full condition,
// finding each item by name.
constexpr Entry FilterItems[] = {
    {"ADDF1", "Add Filter of", event::FilterEqual, Always},
    {"ADDF4", "Add Filter of", event::FilterNotEqual, Always},
    {"S31", "-", 0, Always},
    {"ADDF2", "Add Filter of", event::FilterLess, Always},
    {"ADDF3", "Add Filter of", event::FilterGreater, Always},
    {"EQL", "+Add = to Filter", event::ToggleFilterEqual, Always},
    {"S32", "-", 0, Always},
    {"CNF", "Cancel Filter", event::CancelFilter, Always},
};

// Separators carry bits of their own and are filtered like other entries, whatever happens to
// their neighbours. A mask of 0x200 keeps S22, as 0x200 & 0xE10 is not zero, but drops S23, whose
// bits are 0xF.
constexpr Entry ColumnItems[] = {
    {"MCL", "Move Left", event::MoveColumnLeft, option::MoveColumns},
    {"MCR", "Move Right", event::MoveColumnRight, option::MoveColumns},
    {"S21", "-", 0, 0x2000},
    {"HOS", "Header offset", event::HeaderOffset, option::HeaderOffset},
    {"DOS", "Data offset", event::DataOffset, option::DataOffset},
    {"WID", "Width", event::ColumnWidth, option::ColumnWidth},
    {"HDR", "Header Text", event::HeaderText, option::HeaderText},
    {"S22", "-", 0, 0xE10},
    {"FJL", "+Data Just left", event::DataJustifyLeft, option::DataJustifyLeft},
    {"FJC", "+Data Just Center", event::DataJustifyCentre, option::DataJustifyCentre},
    {"FJR", "+Data Just Right", event::DataJustifyRight, option::DataJustifyRight},
    {"FJD", "+Data Just Decimal", event::DataJustifyDecimal, option::DataJustifyDecimal},
    {"S23", "-", 0, 0xF},
    {"HJL", "+Hdr Just left", event::HeaderJustifyLeft, option::HeaderJustifyLeft},
    {"HJC", "+Hdr Just Center", event::HeaderJustifyCentre, option::HeaderJustifyCentre},
    {"HJR", "+Hdr Just Right", event::HeaderJustifyRight, option::HeaderJustifyRight},
    {"HJD", "+Hdr Just Decimal", event::HeaderJustifyDecimal, option::HeaderJustifyDecimal},
    {"S24", "-", 0, 0x1E0},
    {"RSZ", "+Resize", event::ToggleResize, option::Resize},
    {"BDR", "+Border", event::ToggleBorder, option::Border},
    {"ULI", "+Underline", event::ToggleUnderline, option::Underline},
    {"FXD", "+Fixed", event::ToggleFixed, option::Fixed},
    {"S25", "-", 0, 0xF0000},
    {"CLR", "Colors", event::ColumnColours, option::Colours},
};

// The separators of the list box's submenu are named apart from the filter submenu's.
constexpr Entry ListBoxItems[] = {
    {"XPS", "X Pos", event::ListX, option::ListX},
    {"YPS", "Y Pos", event::ListY, option::ListY},
    {"BWI", "Width", event::ListWidth, option::ListWidth},
    {"BHI", "Height", event::ListHeight, option::ListHeight},
    {"S33", "-", 0, 0x1E00000},
    {"LHI", "Line Height", event::LineHeight, option::LineHeight},
    {"HSC", "+H Scroll", event::HorizontalScroll, option::HorizontalScroll},
    {"VSC", "+V Scroll", event::VerticalScroll, option::VerticalScroll},
    {"S34", "-", 0, 0x1C000000},
    {"FNT", "Font", event::ListFont, option::Font},
};

// Always needs its own test: it is 0, and a mask combined with 0 would never allow the item.
bool allowed(std::uint32_t mask, std::uint32_t bits) {
    return bits == Always || (mask & bits) != 0;
}

// A leading "+" becomes the check flag and is taken off the text: "+Border" gives a check item
// reading "Border". A separator's "-" stays as its text.
MenuItem item(const Entry& entry) {
    MenuItem made;
    made.name = entry.name;
    made.event = entry.event;
    std::string_view text = entry.text;
    made.check = !text.empty() && text.front() == '+';
    if (made.check)
        text.remove_prefix(1);
    made.text = std::string(text);
    return made;
}

// Keeps the table's order; with no bit matching, the result may be empty.
template <std::size_t N> std::vector<MenuItem> items(const Entry (&entries)[N], std::uint32_t mask) {
    std::vector<MenuItem> made;
    for (const Entry& entry : entries)
        if (allowed(mask, entry.bits))
            made.push_back(item(entry));
    return made;
}

MenuItem submenu(const char* name, const char* text, std::vector<MenuItem> children) {
    MenuItem made;
    made.name = name;
    made.text = text;
    made.items = std::move(children);
    return made;
}

MenuItem separator(const char* name) {
    return item({name, "-", 0, Always});
}

// Searches depth first, an item before its children. The pointer leads into the vectors
// themselves, so it is good only until the menu is built again or items are added.
MenuItem* findIn(std::vector<MenuItem>& items, std::string_view name) {
    for (MenuItem& candidate : items) {
        if (candidate.name == name)
            return &candidate;
        if (MenuItem* inside = findIn(candidate.items, name))
            return inside;
    }
    return nullptr;
}

// Writes one line an item, indented two blanks a level, with "~" before a disabled item. A checked
// item named BDR at depth 1 reads "  [x] BDR Border".
void describe(const std::vector<MenuItem>& items, int depth, std::string& out) {
    for (const MenuItem& entry : items) {
        out.append(std::size_t(depth) * 2, ' ');
        if (!entry.enabled)
            out += '~';
        if (entry.check)
            out += entry.checked ? "[x] " : "( ) ";
        out += entry.separator() ? "-" : entry.name + " " + entry.text;
        out += '\n';
        describe(entry.items, depth + 1, out);
    }
}

} // namespace

// Replaces the whole menu, so texts and states set by an earlier Prepare are lost and it must run
// again. The options are kept because Prepare needs the graph and print settings.
void XploreMenu::Build(const XploreOptions& options, std::vector<MenuItem> ownItems) {
    options_ = options;
    const std::uint32_t mask = options.mask;
    items_ = std::move(ownItems);
    // The dividing line is added only when there are own items to divide from the rest.
    if (!items_.empty())
        items_.push_back(separator("S11"));

    std::vector<MenuItem> output = items(OutputItems, mask);
    output[2].text = "Export to ASCII (" + std::string(AsciiFileName) + ")";
    output[3].text = "Export to HTML (" + std::string(HtmlFileName) + ")";
    items_.push_back(submenu("OUT", "&Output", std::move(output)));

    std::vector<MenuItem> list;
    list.push_back(item({"DEF", "Reset to Default", event::ResetToDefault, Always}));
    list.push_back(item({"ADJ", "Best-fit Column Widths", event::BestFitAll, Always}));
    // Items added singly do not pass through the mask filter, so this condition has to be tested
    // here.
    if (mask & option::ListProperties)
        list.push_back(item({"PRP", "List Properties", event::ListProperties, option::ListProperties}));
    list.push_back(submenu("FLT", "&Filter", items(FilterItems, mask)));
    list.push_back(item({"SRT", "Sort on", event::SortOn, Always}));
    if (mask & XploreBits)
        list.push_back(submenu("XPL", "&Xplore", items(ColumnItems, mask)));
    list.push_back(separator("S29"));
    if (mask & ListBoxBits)
        list.push_back(submenu("LBX", "&ListBox", items(ListBoxItems, mask)));
    items_.push_back(submenu("LST", "&List", std::move(list)));
}

// Sets each state afresh from what it is given, so nothing lingers from the previous column.
// Without a column, the column's check marks are cleared and its filter, sort and graph items
// disabled.
void XploreMenu::Prepare(const State& state) {
    const XploreColumn* column = state.column;
    // A name that is not in the menu is skipped silently, since the mask may have left its item
    // out.
    auto set = [this](std::string_view name, auto&& change) {
        if (MenuItem* found = Find(name))
            change(*found);
    };
    auto check = [&set](std::string_view name, bool on) { set(name, [on](MenuItem& m) { m.checked = on; }); };
    // Stays null without a column; each check below tests it first, which turns the mark off.
    const ui::ListColumn* look = column ? &column->look : nullptr;
    check("FXD", look && look->fixed);
    check("ULI", look && look->underline);
    check("BDR", look && look->border);
    check("RSZ", look && look->resizable);
    check("HSC", state.hscroll);
    check("VSC", state.vscroll);
    check("EQL", state.filterEqual);
    // The letter is both the end of the item's name and the justification code: 'L' sets HJL from
    // the header and FJL from the data. At most one of each four is checked.
    for (const char letter : {'L', 'C', 'R', 'D'}) {
        check(std::string("HJ") + letter, look && look->headerJustification == letter);
        check(std::string("FJ") + letter, look && look->justification == letter);
    }

    const std::string description = column ? std::string(runtime::clip(column->description)) : std::string();
    // Blanks are clipped before the cut, so they do not use up the length allowed for the value.
    const std::string value(runtime::fitUtf8(runtime::clip(state.value), MaxValue));
    const std::string orEqual = state.filterEqual ? "=" : "";
    const struct {
        const char* name;
        // With filterEqual on, "<" and ">" become "<=" and ">="; "=" and "<>" stay as they are.
        std::string op;
    } filters[] = {{"ADDF1", "="}, {"ADDF4", "<>"}, {"ADDF2", "<" + orEqual}, {"ADDF3", ">" + orEqual}};
    for (const auto& filter : filters)
        set(filter.name, [&](MenuItem& m) {
            // For a column described as City and the value Rome, ADDF1 reads "Add Filter of
            // (City=Rome)".
            m.text = "Add Filter of (" + description + filter.op + value + ")";
            m.enabled = column && state.filterable;
        });
    set("SRT", [&](MenuItem& m) {
        m.text = "Sort on " + description;
        m.enabled = column && column->sortable;
    });
    set("GBR", [&](MenuItem& m) {
        m.text = "Graph on " + description;
        // Both the list and the column must allow a graph.
        m.enabled = column && options_.graph && column->graph;
    });
    set("PVW", [this](MenuItem& m) { m.enabled = options_.printView; });
    set("PPG", [this](MenuItem& m) { m.enabled = options_.printPage; });
}

MenuItem* XploreMenu::Find(std::string_view name) {
    return findIn(items_, name);
}

const MenuItem* XploreMenu::Find(std::string_view name) const {
    // Casting const away lets both versions share one search, which changes nothing; the result is
    // const again for the caller.
    return const_cast<XploreMenu*>(this)->Find(name);
}

// An unknown name gives 0, the same number that the separators built here carry.
int XploreMenu::EventOf(std::string_view name) const {
    const MenuItem* found = Find(name);
    return found ? found->event : 0;
}

std::string XploreMenu::Describe(const std::vector<MenuItem>& items) {
    std::string out;
    describe(items, 0, out);
    return out;
}

} // namespace lists
