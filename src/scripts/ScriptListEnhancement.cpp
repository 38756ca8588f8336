#include "scripts/ScriptListEnhancement.h"

namespace scripts {

namespace {
constexpr std::string_view OwnerFilterName = "Owner";
} // namespace

void ScriptListEnhancement::KeepToOwner(std::string field, std::string source) {
    field_ = std::move(field);
    source_ = std::move(source);
}

void ScriptListEnhancement::KeepFileSequenceToOwner() {
    // The file's sequence is the last order the columns added; it has no leading field to limit, so it filters.
    if (!field_.empty() && Browse().Orders() > 0)
        Browse().SetFilter(Browse().Orders(), field_ + " = " + source_, OwnerFilterName);
}

int ScriptListEnhancement::AddColumnSortOrder(const lists::XploreColumn& column, const std::string& expression, bool) {
    return lists::XploreSort::AddFieldOrder(Browse(), column, expression, ui::LocatorKind::Step, field_, source_);
}

} // namespace scripts
