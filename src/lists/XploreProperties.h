#pragma once
// What the "List Properties" dialog does to a list, without the dialog: the shown columns in display order and
// every described field (checked when shown), one of each current; columns moved, added, hidden and edited, the
// list box's place, size, line height, scroll bars and font, each applied to the list at once through the
// functions the list gives. Nothing is written to the layout file here: the list keeps what it shows when it
// closes.

#include "lists/XploreColumns.h"
#include "lists/XploreDialogs.h"
#include "lists/XploreLayout.h"
#include "lists/XploreOptions.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lists {

class XploreProperties {
public:
    enum class Flag { Fixed, Underline, Border, Resize };

    struct Host {
        std::function<void()> showColumns;             // the list shows the columns again
        std::function<void(const ListLook&)> showLook; // the list box takes the look
        std::function<void(int position)> colours;     // the colour dialog for a shown column
        std::function<ListLook()> resetToDefault;      // the declared layout: answers the list box's look
        std::function<std::optional<ListFont>(const ListFont&)> chooseFont;
    };

    XploreProperties(XploreColumns& columns, const XploreOptions& options, bool placeable, ListLook look, Host host);

    // Rows of the shown-columns list and of the all-fields list (a field's check mark: shown).
    std::vector<std::string> ShownRows() const;
    struct FieldRow {
        std::string description;
        bool shown;
    };
    std::vector<FieldRow> FieldRows() const;

    // The rows current in the two lists (from 1; 0 for none).
    int CurrentShown() const { return shown_; }
    int CurrentField() const { return field_; }
    void Select(int shownRow, int fieldRow);
    const XploreColumn* Column() const { return columns_.At(shown_); }

    // False when the column cannot move that way (the caller beeps).
    bool MoveUp();
    bool MoveDown();
    // Shows the current field last; false (the caller beeps) when it is shown already, which becomes current.
    bool Add();
    // Hides the current column; false with one column shown.
    bool Hide();

    // Edits of the current column (nothing without one).
    void SetHeader(std::string_view text);
    void SetHeaderOffset(int indent);
    void SetHeaderJustification(char letter);
    void SetDataOffset(int indent);
    void SetDataJustification(char letter);
    void SetWidth(int width);
    void SetFlag(Flag flag, bool on);
    void Colours();

    const ListLook& Look() const { return look_; }
    void SetLook(const ListLook& look);
    // The font dialog on the list's font; false when cancelled (nothing changes).
    bool ChooseFont();
    // The declared layout; the first rows become current.
    void Default();

    // A control bound to the option bit may be used.
    bool Allows(std::uint32_t bit) const { return (options_.mask & bit) != 0; }
    // The place and size controls are shown.
    bool Placeable() const { return placeable_; }

private:
    void changed();

    XploreColumns& columns_;
    XploreOptions options_;
    bool placeable_;
    ListLook look_;
    Host host_;
    int shown_ = 1;
    int field_ = 1;
};

} // namespace lists
