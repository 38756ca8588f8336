#pragma once
// The view manager of a view section: a view of one file with numbered sort orders, each a key (or an order of
// fields) with a range over its leading components taken from the record buffer when applied, and a filter.

#include "runtime/View.h"

#include <string>
#include <string_view>
#include <vector>

namespace treelist {

class ViewManager {
public:
    explicit ViewManager(runtime::SqliteFile& file) : view_(file) {}

    // Adds an order (numbered from 1): a key whose first rangeParts components are held to the buffer's values.
    int AddSortOrder(int key, std::size_t rangeParts = 0, runtime::View::Filter filter = {});
    // An order of fields ("-SCH:Date,SCH:Time"); 0 when it is not one.
    int AddSortOrder(std::string_view fields, std::size_t rangeParts = 0, runtime::View::Filter filter = {});

    void SetSort(int order);
    void ApplyRange();
    void ApplyFilter();
    runtime::ErrorCode Reset() { return view_.Reset(); }
    runtime::ErrorCode Next() { return view_.Next(); }
    runtime::View& View() { return view_; }
    runtime::SqliteFile& File() const { return view_.File(); }
    int CurrentOrder() const { return current_; }

private:
    struct SortOrder {
        int key = runtime::FileOrder;
        std::string fields;
        bool byFields = false;
        std::size_t rangeParts = 0;
        runtime::View::Filter filter;
    };
    const SortOrder* current() const;

    runtime::View view_;
    std::vector<SortOrder> orders_;
    int current_ = 0;
};

} // namespace treelist
