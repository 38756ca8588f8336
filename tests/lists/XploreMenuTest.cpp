/*
 * Builds the list's popup menu from option bits and checks which items appear, where they stand,
 * and how they are worded, enabled and ticked. Build decides the tree once from the mask and the
 * window's own items; Prepare then adapts that same tree to the column and value under the mouse,
 * and can be called again. The structure tests compare the whole tree as text, so an item that is
 * missing, extra or out of place shows up at once. No window is needed.
 */
#include "lists/XploreMenu.h"
#include "lists/XploreEvents.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// Describes the menu as one line for each item: two spaces for each level, the item's name, then
// its text. A lone dash is a separator, and ( ) marks an item that can be ticked but is not.
std::string tree(std::uint32_t mask) {
    XploreOptions options;
    options.mask = mask;
    XploreMenu menu;
    menu.Build(options);
    return XploreMenu::Describe(menu.Items());
}

// What a mask adds to the menu with nothing but the items every list has.
constexpr char Always[] = "OUT &Output\n"
                          "  PVW Print All\n"
                          "  PPG Print Page\n"
                          "  ASC Export to ASCII (XPort.CSV)\n"
                          "  HTM Export to HTML (XPort.HTM)\n"
                          "  GBR Graph on\n"
                          "LST &List\n"
                          "  DEF Reset to Default\n"
                          "  ADJ Best-fit Column Widths\n";
// These items are there for every mask too, but stand apart from the block above because List
// Properties, when its bit is set, goes between the two.
constexpr char Filters[] = "  FLT &Filter\n"
                           "    ADDF1 Add Filter of\n"
                           "    ADDF4 Add Filter of\n"
                           "    -\n"
                           "    ADDF2 Add Filter of\n"
                           "    ADDF3 Add Filter of\n"
                           "    ( ) EQL Add = to Filter\n"
                           "    -\n"
                           "    CNF Cancel Filter\n"
                           "  SRT Sort on\n";

} // namespace

TEST(XploreMenu, EveryItemHasOnePlaceInOneTree) {
    // Put together in the order of the menu: List Properties before the filters, the column
    // submenu after them, then a separator and the list box submenu.
    const std::string full = std::string(Always) + "  PRP List Properties\n" + Filters +
                             "  XPL &Xplore\n"
                             "    MCL Move Left\n    MCR Move Right\n    -\n"
                             "    HOS Header offset\n    DOS Data offset\n    WID Width\n    HDR Header Text\n    -\n"
                             "    ( ) FJL Data Just left\n    ( ) FJC Data Just Center\n"
                             "    ( ) FJR Data Just Right\n    ( ) FJD Data Just Decimal\n    -\n"
                             "    ( ) HJL Hdr Just left\n    ( ) HJC Hdr Just Center\n"
                             "    ( ) HJR Hdr Just Right\n    ( ) HJD Hdr Just Decimal\n    -\n"
                             "    ( ) RSZ Resize\n    ( ) BDR Border\n    ( ) ULI Underline\n    ( ) FXD Fixed\n    -\n"
                             "    CLR Colors\n"
                             "  -\n"
                             "  LBX &ListBox\n"
                             "    XPS X Pos\n    YPS Y Pos\n    BWI Width\n    BHI Height\n    -\n"
                             "    LHI Line Height\n    ( ) HSC H Scroll\n    ( ) VSC V Scroll\n    -\n"
                             "    FNT Font\n";
    EXPECT_EQ(tree(option::All), full);
}

// Sets one bit at a time, so a failure names the bit whose items went wrong. The mask is printed
// in hexadecimal to make that bit easy to find.
TEST(XploreMenu, EachOptionBitAddsItsItems) {
    // With no bits set the menu still ends in a separator, although no list box submenu follows
    // it.
    const std::string none = std::string(Always) + Filters + "  -\n";
    struct Case {
        std::uint32_t mask;
        std::string expected;
    };
    // Divides the column part from the list box part. Column items therefore come before it in the
    // expected text and list box items after it.
    const std::string sep = "  -\n";
    // A separator belongs to its group of items and comes with any one of them: Border alone gives
    // BDR and then a dash, without the rest of its group. Colours and Font close their submenus
    // and have none.
    const Case cases[] = {
        {0, none},
        {option::ListProperties, std::string(Always) + "  PRP List Properties\n" + Filters + sep},
        {option::MoveColumns,
         std::string(Always) + Filters + "  XPL &Xplore\n    MCL Move Left\n    MCR Move Right\n    -\n" + sep},
        {option::HeaderText, std::string(Always) + Filters + "  XPL &Xplore\n    HDR Header Text\n    -\n" + sep},
        {option::DataJustifyDecimal,
         std::string(Always) + Filters + "  XPL &Xplore\n    ( ) FJD Data Just Decimal\n    -\n" + sep},
        {option::HeaderJustifyCentre,
         std::string(Always) + Filters + "  XPL &Xplore\n    ( ) HJC Hdr Just Center\n    -\n" + sep},
        {option::Border, std::string(Always) + Filters + "  XPL &Xplore\n    ( ) BDR Border\n    -\n" + sep},
        {option::Colours, std::string(Always) + Filters + "  XPL &Xplore\n    CLR Colors\n" + sep},
        // The font and the vertical scroll bar are list box items only: no column submenu comes with them.
        {option::Font, std::string(Always) + Filters + sep + "  LBX &ListBox\n    FNT Font\n"},
        {option::VerticalScroll, std::string(Always) + Filters + sep + "  LBX &ListBox\n    ( ) VSC V Scroll\n    -\n"},
        {option::ListX,
         std::string(Always) + Filters + "  XPL &Xplore\n" + sep + "  LBX &ListBox\n    XPS X Pos\n    -\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tree(c.mask), c.expected) << std::hex << c.mask;
}

TEST(XploreMenu, PrepareShowsTheColumnUnderTheMouse) {
    XploreOptions options;
    XploreMenu menu;
    ui::MenuItem own;
    own.name = "NEW";
    own.text = "&New";
    // The window's own items go in front of the built ones, with a separator between them, which
    // puts the separator at index 1 here.
    menu.Build(options, {own});
    EXPECT_EQ(menu.Items()[0].name, "NEW");
    EXPECT_TRUE(menu.Items()[1].separator());

    XploreColumn column;
    // The trailing spaces are deliberate: the description and the value below must both lose them
    // before they are put into an item's text.
    column.description = "Day the person joined  ";
    column.sortable = true;
    column.graph = false;
    column.look.justification = 'C';
    column.look.headerJustification = 'D';
    column.look.border = true;
    // The state holds a pointer to the column, so the column must live as long as the state is
    // used.
    XploreMenu::State state{&column, "12/03/2024  ", false, true, true, true};
    menu.Prepare(state);
    // The equals sign in ADDF2 and ADDF3 depends on the filterEqual flag: set, they read <= and
    // >=; cleared, as further down, ADDF2 reads a plain <. ADDF1 and ADDF4 are = and <> here.
    EXPECT_EQ(menu.Find("ADDF1")->text, "Add Filter of (Day the person joined=12/03/2024)");
    EXPECT_EQ(menu.Find("ADDF4")->text, "Add Filter of (Day the person joined<>12/03/2024)");
    EXPECT_EQ(menu.Find("ADDF2")->text, "Add Filter of (Day the person joined<=12/03/2024)");
    EXPECT_EQ(menu.Find("ADDF3")->text, "Add Filter of (Day the person joined>=12/03/2024)");
    EXPECT_EQ(menu.Find("SRT")->text, "Sort on Day the person joined");
    EXPECT_TRUE(menu.Find("SRT")->enabled);
    EXPECT_FALSE(menu.Find("GBR")->enabled); // the column may not be graphed
    // Of the data justification items, the one that matches the column's letter is ticked: C ticks
    // FJC and leaves FJL clear. The header has its own letter, so D ticks HJD independently.
    EXPECT_TRUE(menu.Find("FJC")->checked);
    EXPECT_FALSE(menu.Find("FJL")->checked);
    EXPECT_TRUE(menu.Find("HJD")->checked);
    EXPECT_TRUE(menu.Find("BDR")->checked);
    EXPECT_FALSE(menu.Find("FXD")->checked);
    EXPECT_TRUE(menu.Find("VSC")->checked);
    EXPECT_TRUE(menu.Find("EQL")->checked);
    // An item's event is found by its name, and ADDF3 gives the same greater-than event even
    // though its text now reads >=.
    EXPECT_EQ(menu.EventOf("ADDF3"), event::FilterGreater);

    // A column that is no field of the file: no filters on it; the value is cut to 80 characters.
    state.filterable = false;
    state.filterEqual = false;
    state.value = std::string(100, 'x');
    // A second call on the same menu replaces the earlier texts and states instead of adding to
    // them.
    menu.Prepare(state);
    EXPECT_FALSE(menu.Find("ADDF1")->enabled);
    // The item keeps its full wording even though the column can no longer be filtered; of the 100
    // characters, 80 remain.
    EXPECT_EQ(menu.Find("ADDF2")->text, "Add Filter of (Day the person joined<" + std::string(80, 'x') + ")");
}
