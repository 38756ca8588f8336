#pragma once
// The HOLIDAYS work of the holiday roll-forward, and its one configuration value, behind one small interface: the
// program binds it to the data files, tests to memory.

#include "data/QvRecords.h"

namespace engine {

class HolidayStore {
public:
    virtual ~HolidayStore() = default;

    // Whether the default holidays were written once (configuration value "DEFHOL" not blank), and noting it.
    virtual bool defaultHolidaysWritten() = 0;
    virtual void noteDefaultHolidaysWritten() = 0;

    // Adds a row (TryInsert); false when its date is taken or the add failed. Nothing is reported.
    virtual bool tryAddHoliday(const data::HOLIDAYS& row) = 0;

    // Starts a walk of HOL:KeyHolidayDate from its first row; false when the file cannot be used (no walk then).
    virtual bool startHolidays() = 0;
    // The next row of the walk; false at the end of the file or on an error.
    virtual bool nextHoliday(data::HOLIDAYS& row) = 0;
    // Writes row over the row the walk read last; false when it could not (its new date is taken).
    virtual bool putHoliday(const data::HOLIDAYS& row) = 0;
    // Deletes the row the walk read last.
    virtual bool eraseHoliday() = 0;
    // Ends the walk.
    virtual void endHolidays() = 0;
};

} // namespace engine
