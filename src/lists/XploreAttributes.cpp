/*
 * Carries out the commands that change how a list and its columns look. A code or a dialog's
 * answer selects what to change: column attributes are changed in columns_ and drawn with
 * showLayout(), while list-wide ones go into a ListLook copy handed to showLook(). Functions
 * passed to the spin and colour dialogs hold a column's number and turn it back into a position
 * when they run, because a position changes as columns move.
 */
#include "lists/XploreAttributes.h"

#include "lists/XploreClass.h"
#include "lists/XploreDialogs.h"
#include "lists/XplorePreferences.h"
#include "lists/XploreProperties.h"
#include "runtime/FixedText.h"
#include "ui/WindowPositionIni.h"

#include <algorithm>
#include <functional>

namespace lists {

namespace {

constexpr char HeaderTextCaption[] = "Header Text: ";
constexpr char HeaderTextPrompt[] = "Header Text:";
constexpr std::size_t HeaderShown = 20;
constexpr char ColoursCaption[] = "Colors for Column: ";

} // namespace

// Tries the justification codes first, then the list-wide codes, then the flags of a single
// column. HJR, for example, sets the header to the right and FJD the data to decimal. The indent
// in force is passed along so that changing the justification keeps it.
void XploreClass::ModColAttribute(std::string_view code, int column) {
    for (const Justification& j : Justifications)
        if (code.size() == 3 && code[0] == (j.header ? 'H' : 'F') && code[1] == 'J' && code[2] == j.letter) {
            const XploreColumn* shown = columns_.At(column);
            if (shown &&
                columns_.Justify(column, j.header, j.letter, j.header ? shown->look.headerIndent : shown->look.indent))
                showLayout();
            return;
        }
    if (code == "HSC" || code == "VSC") {
        // Look() returns a copy, so the flipped flag takes effect through showLook().
        ListLook look = Look();
        (code == "HSC" ? look.hscroll : look.vscroll) ^= true;
        showLook(look);
        return;
    }
    if (code == "EQL") {
        filterEqual_ = !filterEqual_;
        return;
    }
    if (code == "CLR")
        return ColorColAttribute(column);
    XploreColumn* shown = columns_.At(column);
    if (!shown)
        return;
    // Points at the flag the code names; an unknown code gives nullptr and changes nothing.
    bool* flag = code == "FXD"   ? &shown->look.fixed
                 : code == "ULI" ? &shown->look.underline
                 : code == "BDR" ? &shown->look.border
                 : code == "RSZ" ? &shown->look.resizable
                                 : nullptr;
    if (!flag)
        return;
    *flag = !*flag;
    showLayout();
}

// The table entry's caption tells the two kinds apart: without one the value belongs to the column
// and is limited to a range, with one it belongs to the whole list.
void XploreClass::SpinColAttribute(std::string_view code, int column) {
    const SpinCode* spin = nullptr;
    for (const SpinCode& candidate : Spins)
        if (candidate.code == code)
            spin = &candidate;
    if (!spin)
        return;
    SpinRequest request;
    request.prompt = spin->prompt;
    std::function<void(int)> apply;
    if (!spin->caption) {
        XploreColumn* shown = columns_.At(column);
        if (!shown)
            return;
        currentColumn_ = column;
        request.caption = std::string(runtime::clip(shown->look.header));
        request.ranged = true;
        const int number = shown->number;
        if (code == "WID") {
            request.value = shown->look.width;
            // The value is held between 0 and MaxColumnValue whatever the dialog sends.
            apply = [this, number](int value) {
                columns_.SetWidth(columns_.PositionOf(number), std::clamp(value, 0, XploreDialogs::MaxColumnValue));
                showLayout();
            };
        } else {
            const bool header = code == "HOS";
            request.value = header ? shown->look.headerIndent : shown->look.indent;
            apply = [this, number, header](int value) {
                // The column is looked up when the value arrives, so its justification of that
                // moment is kept and only the indent changes.
                const int position = columns_.PositionOf(number);
                const XploreColumn* at = columns_.At(position);
                if (at &&
                    columns_.Justify(position, header, header ? at->look.headerJustification : at->look.justification,
                                     std::clamp(value, 0, XploreDialogs::MaxColumnValue)))
                    showLayout();
            };
        }
    } else {
        request.caption = spin->caption;
        const ListLook look = Look();
        // Selects the ListLook field once, for both the starting value and the later writes; LHI
        // is the case left for the last branch.
        int ListLook::*member = code == "XPS"   ? &ListLook::x
                                : code == "YPS" ? &ListLook::y
                                : code == "BWI" ? &ListLook::width
                                : code == "BHI" ? &ListLook::height
                                                : &ListLook::lineHeight;
        request.value = look.*member;
        apply = [this, member](int value) {
            // Reads the look afresh for each value, so that other changes made since the dialog
            // was opened are not undone.
            ListLook now = Look();
            now.*member = value;
            showLook(now);
        };
    }
    xploreDialogs().Spin(request, apply);
}

void XploreClass::EntryColAttribute(std::string_view code, int column) {
    const XploreColumn* shown = columns_.At(column);
    if (code != "HDR" || !shown)
        return;
    currentColumn_ = column;
    const std::string header(runtime::clip(shown->look.header));
    // The caption shows a shortened header, while the entry field starts with the whole of it. An
    // empty optional leaves the header unchanged.
    const std::optional<std::string> text = xploreDialogs().Entry(
        HeaderTextCaption + std::string(runtime::fitUtf8(header, HeaderShown)), HeaderTextPrompt, header);
    if (text && columns_.SetHeader(column, *text))
        showLayout();
}

void XploreClass::ColorColAttribute(int column) {
    const XploreColumn* shown = columns_.At(column);
    if (!shown)
        return;
    currentColumn_ = column;
    const int number = shown->number;
    // The function may find the column gone from the layout; it then drops the colours.
    xploreDialogs().Colours(ColoursCaption + std::string(runtime::clip(shown->look.header)), shown->look.colour,
                            [this, number](const std::array<int, 4>& colours) {
                                if (XploreColumn* at = columns_.At(columns_.PositionOf(number))) {
                                    at->look.colour = colours;
                                    showLayout();
                                }
                            });
}

void XploreClass::ListFontDialog() {
    ListLook look = Look();
    const std::optional<ListFont> font = xploreDialogs().Font({}, {look.font, look.point, look.colour, look.style});
    if (!font)
        return;
    // The four font values are put into the full look read above, so position, size and scroll
    // bars go back unchanged.
    look.font = font->name;
    look.point = font->point;
    look.colour = font->colour;
    look.style = font->style;
    showLook(look);
}

// Gives the properties dialog a set of functions through which it redraws this list while the
// dialog works on columns_ directly. The reset function also returns the look that results, since
// the dialog was handed a copy of the old one.
void XploreClass::ProcReformat() {
    XploreProperties::Host host;
    host.showColumns = [this] { showLayout(); };
    host.showLook = [this](const ListLook& look) { showLook(look); };
    host.colours = [this](int position) { ColorColAttribute(position); };
    host.resetToDefault = [this] {
        ResetToDefault();
        return Look();
    };
    host.chooseFont = [](const ListFont& font) { return xploreDialogs().Font({}, font); };
    XploreProperties properties(columns_, options_, options_.placeable, Look(), std::move(host));
    // Column positions start at 1, so a current column of 0 selects the first.
    properties.Select(std::max(1, currentColumn_), 1);
    xploreDialogs().ListProperties(properties);
    // The columns may have moved under the sort: the mark is drawn again where it now belongs.
    currentColumn_ = std::min(std::max(1, currentColumn_), columns_.Shown());
    showMark();
}

void XploreClass::Preferences() {
    runtime::IniFile& ini = ui::WindowPositionIni::global().ini();
    // The preferences are read, edited and written back as a whole, whether or not the dialog
    // changed them.
    XplorePreferences preferences = XplorePreferences::Read(ini);
    xploreDialogs().Preferences(preferences);
    preferences.Write(ini);
}

} // namespace lists
