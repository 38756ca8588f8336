#pragma once
// Sorting a list by its columns. Every sortable column owns two browse orders, ascending and the one after it
// descending, built when the list is set up from the column's own sort components (or the column itself) and the
// components added to every column sort. A click on a header sorts by that column ascending, a second click on it
// descending, a third ascending again; a click on another header starts that column ascending. "Key Sequence"
// (or "File Sequence") goes back to the window's own order (or the file's).
//
// The state is kept by row field, so the sort stays with its column when columns move. A sort restored from a
// kept layout is applied as the list opens, so what the list shows and what the next click does agree.

#include "lists/XploreColumns.h"
#include "ui/BrowseClass.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

struct SortComponent {
    std::string field;       // "PEO:Name"
    bool descending = false; // the component's own direction
    std::string picture;     // "@s", "s20", "n5": a text picture orders without regard to case when asked
};

// One component of an order for a direction: "-" when the direction differs from the component's own, and
// UPPER(field) for a text picture when upper is set.
std::string SortComponentText(const SortComponent& component, bool descending, bool upper);
// A column's order for a direction: its own components; with none, the column itself and then every added one;
// the added ones follow its own components only when applyAll.
std::string FindAnySubFields(const SortComponent& column, const std::vector<SortComponent>& own,
                             const std::vector<SortComponent>& added, bool applyAll, bool descending, bool upper);

// The header sort's state machine.
class HeaderSort {
public:
    // A click on the header of the column showing the row field.
    void Click(int number);
    void Clear() { number_ = 0; }
    void Restore(int number, bool descending) {
        number_ = number;
        descending_ = number != 0 && descending;
    }
    bool Active() const { return number_ != 0; }
    int Number() const { return number_; } // the sorted row field, 0 for none
    bool Descending() const { return descending_; }

private:
    int number_ = 0;
    bool descending_ = false;
};

class XploreSort {
public:
    // Adds the browse order of a column in one direction and answers its number (0: none). The standard one is an
    // order of the expression's fields with the column's step and locator.
    using AddOrder = std::function<int(const XploreColumn& column, const std::string& expression, bool descending)>;

    // The standard order of a column sort: an order of the expression's fields, stepped by text or number as the
    // column's picture is, with the locator given. A list kept to the rows whose field equals a bound source (one
    // owner's rows) gives the field and the source: the order then leads with the field, limited to that value.
    static int AddFieldOrder(ui::BrowseClass& browse, const XploreColumn& column, const std::string& expression,
                             ui::LocatorKind locator, std::string_view rangeField = {},
                             std::string_view rangeSource = {});

    void Init(ui::BrowseClass& browse, XploreColumns& columns, bool upper);
    // The components a column sorts by, instead of itself.
    void AddComponents(int number, std::vector<SortComponent> components);
    // The components added to every column sort (after the column's own only when applyAll).
    void AddToEverySort(std::vector<SortComponent> components, bool applyAll);
    // Adds two orders per sortable column, and one in file sequence; the window's own order stays current.
    // False when an order could not be added (the column is then not sortable).
    bool AddAllColumnSortOrders(const AddOrder& add);
    std::string Expression(const XploreColumn& column, bool descending) const;

    // A header click on the column showing the field: false when it cannot be sorted.
    bool ShowNewSort(int number);
    // Back to the window's own order, or to file sequence.
    void ClearSort(bool fileSequence);
    // A sort kept from an earlier session; ignored when the field is not sortable.
    void RestoreSort(int number, bool descending);
    const HeaderSort& State() const { return state_; }
    bool FileSequence() const { return fileSequence_; }

    // The browse order the list should read in now: the sorted column's (or the file's); 0 when the window's own.
    int Order() const;
    // Makes the browse read in that order, keeping the highlighted row (the window's own order when 0).
    void Apply();

private:
    ui::BrowseClass* browse_ = nullptr;
    XploreColumns* columns_ = nullptr;
    bool upper_ = true;
    std::vector<std::pair<int, std::vector<SortComponent>>> own_;
    std::vector<SortComponent> added_;
    bool applyAll_ = false;
    HeaderSort state_;
    bool fileSequence_ = false;
    int windowOrder_ = 0; // the order the window chose before the column orders were added
    int fileOrder_ = 0;
};

} // namespace lists
