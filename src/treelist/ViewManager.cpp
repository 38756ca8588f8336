/*
 * Keeps numbered sort orders for one view and applies the current one in three steps: key or field
 * order, range, then filter. SetSort has to come first, because ApplyRange and ApplyFilter take
 * their settings from the order it made current. A number with no order behind it gives file
 * order, no range and an empty filter.
 */
#include "treelist/ViewManager.h"

namespace treelist {

int ViewManager::AddSortOrder(int key, std::size_t rangeParts, runtime::View::Filter filter) {
    orders_.push_back(SortOrder{key, {}, false, rangeParts, std::move(filter)});
    return int(orders_.size());
}

int ViewManager::AddSortOrder(std::string_view fields, std::size_t rangeParts, runtime::View::Filter filter) {
    runtime::View probe(view_.File());
    // Tried on a separate view, so a text that does not read leaves view_ and the list of orders
    // as they were.
    if (!probe.SetOrder(fields))
        return 0;
    orders_.push_back(SortOrder{runtime::FileOrder, std::string(fields), true, rangeParts, std::move(filter)});
    return int(orders_.size());
}

const ViewManager::SortOrder* ViewManager::current() const {
    if (current_ < 1 || current_ > int(orders_.size()))
        return nullptr;
    return &orders_[std::size_t(current_ - 1)];
}

void ViewManager::SetSort(int order) {
    current_ = order;
    const SortOrder* sort = current();
    if (!sort)
        view_.SetOrder(runtime::FileOrder);
    else if (sort->byFields)
        view_.SetOrder(std::string_view(sort->fields));
    else
        view_.SetOrder(sort->key);
}

void ViewManager::ApplyRange() {
    const SortOrder* sort = current();
    view_.SetRange(sort ? sort->rangeParts : 0);
}

void ViewManager::ApplyFilter() {
    const SortOrder* sort = current();
    view_.SetFilter(sort ? sort->filter : runtime::View::Filter{});
}

} // namespace treelist
