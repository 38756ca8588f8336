#pragma once
// The SCHEDULE work of the advance-warning scan, behind one small interface: the program binds it to the data file,
// tests to memory.

#include "data/QvRecords.h"

#include <string>

namespace engine {

class WarningStore {
public:
    virtual ~WarningStore() = default;

    // Starts a walk of SCH:KeyAdvanced from its first row: rows not yet warned first, earliest warning first. Rows
    // without a warning moment that were never warned are not in the key.
    virtual void startWarnings() = 0;
    // The next row of the walk and its message; false at the end of the file or on an error.
    virtual bool nextWarning(data::SCHEDULE& row, std::string& message) = 0;
    // Writes row over the row the walk read last; false when it could not.
    virtual bool putWarning(const data::SCHEDULE& row) = 0;
};

} // namespace engine
