/*
 * Gives sortable columns their browse orders and chooses the one the list reads in. Init comes
 * first, then the sort components, then AddAllColumnSortOrders, which builds the expressions and
 * records the order numbers in the columns. After that, clicks, clearing and restoring only change
 * the kept state; the browse follows when Apply is called, which asks Order for the number.
 */
#include "lists/XploreSort.h"

#include "runtime/FixedText.h"
#include "ui/BrowseClass.h"

#include <algorithm>
#include <cctype>

namespace lists {

namespace {
// The "@" is optional and the letter's case does not matter: "@s20" and "S20" are texts, "n5" and
// an empty picture are not.
bool textPicture(std::string_view picture) {
    if (!picture.empty() && picture.front() == '@')
        picture.remove_prefix(1);
    return !picture.empty() && std::toupper(static_cast<unsigned char>(picture.front())) == 'S';
}
} // namespace

// The two directions cancel out: a component that is itself descending gets "-" in the ascending
// order and none in the descending one.
std::string SortComponentText(const SortComponent& component, bool descending, bool upper) {
    const std::string field(runtime::clip(component.field));
    std::string text = descending != component.descending ? "-" : "";
    return text + (upper && textPicture(component.picture) ? "UPPER(" + field + ")" : field);
}

// With no components of its own, column A and an added B give "A,B", or "-A,-B" descending. With
// its own C and D the result is "C,D", and B follows only when applyAll is set.
std::string FindAnySubFields(const SortComponent& column, const std::vector<SortComponent>& own,
                             const std::vector<SortComponent>& added, bool applyAll, bool descending, bool upper) {
    std::string order;
    auto append = [&](const SortComponent& component) {
        order += (order.empty() ? "" : ",") + SortComponentText(component, descending, upper);
    };
    if (own.empty())
        append(column);
    std::for_each(own.begin(), own.end(), append);
    if (own.empty() || applyAll)
        std::for_each(added.begin(), added.end(), append);
    return order;
}

// Clear leaves the direction as it was, but it zeroes the number, so the next click counts as a
// new column and starts ascending.
void HeaderSort::Click(int number) {
    if (number == 0)
        return;
    if (number == number_) {
        descending_ = !descending_;
        return;
    }
    number_ = number;
    descending_ = false;
}

int XploreSort::AddFieldOrder(ui::BrowseClass& browse, const XploreColumn& column, const std::string& expression,
                              ui::LocatorKind locator, std::string_view rangeField, std::string_view rangeSource) {
    runtime::ExpressionError error;
    // The range field must lead the order so that the rows of one bound value lie together, sorted
    // by the column within it.
    const std::string fields = rangeField.empty() ? expression : std::string(rangeField) + "," + expression;
    const int order = browse.AddSortOrder(fields, error,
                                          textPicture(column.look.picture) ? ui::StepKind::String : ui::StepKind::Long);
    // A range that cannot be added answers 0, which AddAllColumnSortOrders takes as a failed
    // order.
    if (order && !rangeField.empty() && !browse.AddRange(rangeField, rangeSource))
        return 0;
    if (order && locator != ui::LocatorKind::None)
        browse.AddLocator(locator);
    return order;
}

// Only pointers are kept, so the browse and the columns must outlive this object.
void XploreSort::Init(ui::BrowseClass& browse, XploreColumns& columns, bool upper) {
    browse_ = &browse;
    columns_ = &columns;
    upper_ = upper;
}

void XploreSort::AddComponents(int number, std::vector<SortComponent> components) {
    own_.emplace_back(number, std::move(components));
}

void XploreSort::AddToEverySort(std::vector<SortComponent> components, bool applyAll) {
    added_ = std::move(components);
    applyAll_ = applyAll;
}

std::string XploreSort::Expression(const XploreColumn& column, bool descending) const {
    static const std::vector<SortComponent> none;
    const std::vector<SortComponent>* own = &none;
    // The search runs to the end, so the components added last for a field win.
    for (const auto& [number, components] : own_)
        if (number == column.number)
            own = &components;
    const SortComponent self{column.field, false, column.look.picture};
    return FindAnySubFields(self, *own, added_, applyAll_, descending, upper_);
}

bool XploreSort::AddAllColumnSortOrders(const AddOrder& add) {
    // Read before any order is added, so that the window's own choice can be put back at the end.
    windowOrder_ = browse_->CurrentSort();
    bool all = true;
    for (const XploreColumn& field : columns_->Fields()) {
        if (!field.sortable)
            continue;
        XploreColumn& column = *columns_->Find(field.number);
        const int ascending = add(column, Expression(column, false), false);
        const int descending = ascending ? add(column, Expression(column, true), true) : 0;
        // Both directions are reached from the ascending number, so they must follow each other.
        column.sortOrder = ascending && descending == ascending + 1 ? ascending : 0;
        // Clearing sortable makes ShowNewSort and RestoreSort refuse the column, so a sort order
        // of 0 is not selected through them.
        if (!column.sortOrder) {
            column.sortable = false;
            all = false;
        }
    }
    fileOrder_ = browse_->AddSortOrder(runtime::FileOrder);
    if (windowOrder_)
        browse_->SetSort(windowOrder_);
    return all;
}

bool XploreSort::ShowNewSort(int number) {
    const XploreColumn* column = columns_->Find(number);
    if (!column || !column->sortable)
        return false;
    // File sequence ends only once the column is accepted; a refused click leaves the current sort
    // alone.
    fileSequence_ = false;
    state_.Click(number);
    return true;
}

void XploreSort::ClearSort(bool fileSequence) {
    state_.Clear();
    // File sequence takes effect only if its order was added; otherwise the window's own order
    // applies.
    fileSequence_ = fileSequence && fileOrder_ != 0;
}

void XploreSort::RestoreSort(int number, bool descending) {
    const XploreColumn* column = columns_->Find(number);
    if (column && column->sortable)
        state_.Restore(number, descending);
}

// A column whose ascending order is 7 reads in 7, or in 8 when descending. The sorted field must
// still be in the columns here.
int XploreSort::Order() const {
    if (state_.Active()) {
        const XploreColumn* column = columns_->Find(state_.Number());
        return column->sortOrder + (state_.Descending() ? 1 : 0);
    }
    return fileSequence_ ? fileOrder_ : 0;
}

void XploreSort::Apply() {
    const int order = Order();
    // An order of 0 stands for the window's own, which is substituted here.
    browse_->SetSort(order ? order : windowOrder_);
    browse_->ResetFromFile();
}

} // namespace lists
