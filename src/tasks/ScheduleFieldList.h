#pragma once
// The fields both schedule lists offer the query dialog, in the order the dialog lists them, with the words each
// choice stores. Only fields of the tasks themselves are offered: a condition on a script step, or on the category
// record, could not be tested on a row of the task list.

#include "print/QueryBuilder.h"

#include <vector>

namespace tasks {

const std::vector<print::QueryField>& ScheduleFieldList();

} // namespace tasks
