#pragma once
// The stamps a to-do item carries: the moment it was done (set when it becomes done, kept when it is reopened),
// who changed it last and when, and the number it keeps for synchronisation, given once and never shared.

#include "data/QvRecords.h"
#include "runtime/Moment.h"

#include <cstdint>

namespace data {
class QvFileSet;
}

namespace organiser {

// The Done/open switch of the list: flips the flag and stamps the moment when the item is now done.
void ToggleDone(data::TODO& item, runtime::Moment now);
// The form's Done box: stamps only when it is ticked on an item that was open when the form opened.
void TickDone(data::TODO& item, bool doneAtOpen, runtime::Moment now);
// Before a save through the form: the user and moment of the change, and the item's own number when it has none.
void StampSave(data::QvFileSet& files, data::TODO& item, std::string_view user, runtime::Moment now);
// One more than the highest number any item keeps (so numbers stay unique after deletions).
std::int32_t NextOriginalID(data::QvFileSet& files);

} // namespace organiser
