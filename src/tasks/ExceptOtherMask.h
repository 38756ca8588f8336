#pragma once
// The weekday overrides of the exceptions window and the mask they are kept in (SCHEDULE.ExceptOther): seven
// flags, Sunday first, "Y" for an excepted day and a blank for an open one, the rest of the field blank.

#include "data/QvRecords.h"
#include "schedule/TaskWords.h"

#include <array>

namespace tasks {

using ExceptOverrides = std::array<data::BYTE, ExceptOtherDays>;

// The flags the mask holds: a day is ticked when its character is "Y".
ExceptOverrides ReadExceptOverrides(const data::SCHEDULE& sch);
// Writes the seven flags as the mask, clearing the rest of the field.
void StoreExceptOverrides(data::SCHEDULE& sch, const ExceptOverrides& days);
// An empty shift type is the first of the choices.
void DefaultShiftType(data::SCHEDULE& sch);

} // namespace tasks
