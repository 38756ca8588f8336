#pragma once

#include "ui/Level.h"

namespace ui {

// The record a form edits, written through the data layer's manager of the form's primary file.
class PrimaryFile {
public:
    virtual ~PrimaryFile() = default;
    // Makes a new record: cleared unless keepBuffer, the file's defaults, a reserved auto-number.
    virtual Level PrimeRecord(bool keepBuffer) = 0;
    // The primed record was not saved: gives back what priming took (the reserved number).
    virtual void CancelPrime() = 0;
    virtual Level Insert() = 0;
    virtual Level Update() = 0;
    virtual Level Delete() = 0;
};

} // namespace ui
