#pragma once
// The fields of a saved clipboard entry that the query dialog offers the clipboard list.

#include "print/QueryBuilder.h"

#include <vector>

namespace organiser {

const std::vector<print::QueryField>& ClipboardFieldList();

} // namespace organiser
