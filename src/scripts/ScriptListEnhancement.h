#pragma once
// The list enhancement of the script windows' lists: the window's buttons head its pop-up menu (a chosen item presses
// its button), and a list of one owner's steps keeps every column sort, and the file's sequence, to that owner's
// steps.

#include "lists/XploreClass.h"

#include <functional>
#include <string>
#include <vector>

namespace scripts {

class ScriptListEnhancement final : public lists::XploreClass {
public:
    using Items = std::function<std::vector<ui::MenuItem>()>;
    explicit ScriptListEnhancement(Items items) : items_(std::move(items)) {}

    // Column sorts read only the rows whose field (the owner's number) equals the bound source.
    void KeepToOwner(std::string field, std::string source);
    // After AddAllColumnSortOrders: the file's sequence is kept to the owner too.
    void KeepFileSequenceToOwner();

protected:
    int AddColumnSortOrder(const lists::XploreColumn& column, const std::string& expression, bool) override;
    std::vector<ui::MenuItem> OwnPopupItems() override { return items_(); }
    void TakeOwnPopupItem(const std::string& name) override;

private:
    Items items_;
    std::string field_;
    std::string source_;
};

} // namespace scripts
