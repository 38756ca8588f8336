#pragma once
// The list enhancement of the script windows' lists: the window's buttons head its pop-up menu (a chosen item presses
// its button), and a list of one owner's steps keeps every column sort, and the file's sequence, to that owner's
// steps.

#include "lists/ButtonListEnhancement.h"

#include <functional>
#include <string>
#include <vector>

namespace scripts {

class ScriptListEnhancement final : public lists::ButtonListEnhancement {
public:
    using ButtonListEnhancement::ButtonListEnhancement;

    // Column sorts read only the rows whose field (the owner's number) equals the bound source.
    void KeepToOwner(std::string field, std::string source);
    // After AddAllColumnSortOrders: the file's sequence is kept to the owner too.
    void KeepFileSequenceToOwner();

protected:
    int AddColumnSortOrder(const lists::XploreColumn& column, const std::string& expression, bool) override;

private:
    std::string field_;
    std::string source_;
};

} // namespace scripts
