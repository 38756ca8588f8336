#pragma once
// The data-file work the script procedures need, behind small interfaces so that they run over the data files in
// the program and over memory in tests: the steps of one owner (a task's SCRIPTING rows, or a template's
// SCRIPTTEMPLATEDETAILS rows held in the same layout) and the script file (the EXPORT file). Failures come back as
// the runtime's error text.

#include "data/QvRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace scripts {

using StoreError = std::optional<std::string>;

class ScriptSteps {
public:
    virtual ~ScriptSteps() = default;

    // The owner's steps in sequence order. A read error ends the list: the steps before it stay in it.
    virtual StoreError read(data::LONG owner, std::vector<data::SCRIPTING>& steps) = 0;
    // The sequence numbers of the owner's steps, in order; a read error ends the list as in read.
    virtual StoreError sequences(data::LONG owner, std::vector<data::LONG>& numbers) {
        std::vector<data::SCRIPTING> steps;
        StoreError failed = read(owner, steps);
        for (const data::SCRIPTING& step : steps)
            numbers.push_back(data::LONG{step.Sequence}); // a packed field: copied, never bound by reference
        return failed;
    }
    // The highest sequence number among the owner's steps; 0 when there are none.
    virtual data::LONG lastSequence(data::LONG owner) = 0;
    virtual bool exists(data::LONG owner, data::LONG sequence) = 0;
    // Adds the step under its own owner (ID) and sequence number.
    virtual StoreError add(const data::SCRIPTING& step) = 0;
    // Writes the step over the stored one of its owner and sequence.
    virtual StoreError change(const data::SCRIPTING& step) = 0;
    // Deletes the owner's step of that number.
    virtual StoreError remove(data::LONG owner, data::LONG sequence) = 0;
    // Deletes the owner's steps in sequence order; stops at the first that cannot be deleted.
    virtual StoreError removeAll(data::LONG owner) = 0;
    // Gives the owner's step numbered `from` the number `to`.
    virtual StoreError renumber(data::LONG owner, data::LONG from, data::LONG to) = 0;
    // Adds `by` to the numbers of the owner's steps numbered from `from` through `through`; the numbers they land
    // on are free but for steps of the range. This one renumbers a step at a time, in the order that keeps the
    // numbers unique throughout.
    virtual StoreError shift(data::LONG owner, data::LONG from, data::LONG through, data::LONG by) {
        for (data::LONG i = 0; i <= through - from; ++i) {
            const data::LONG step = by > 0 ? through - i : from + i;
            if (!exists(owner, step))
                continue;
            if (StoreError failed = renumber(owner, step, step + by))
                return failed;
        }
        return std::nullopt;
    }

    // The writes between begin and commit stand or fall together.
    virtual StoreError begin() = 0;
    virtual StoreError commit() = 0;
    virtual void rollback() = 0;
};

class ScriptFile {
public:
    virtual ~ScriptFile() = default;

    // Replaces any file of that name with an empty one, open for adding rows.
    virtual StoreError create(const std::string& name) = 0;
    // Opens an existing file for reading its rows in order.
    virtual StoreError open(const std::string& name) = 0;
    // The rows the open file holds.
    virtual std::size_t rows() = 0;
    virtual StoreError append(const data::EXPORT& row) = 0;
    // Reads the next row; false at the end of the file or on a read error (then in error).
    virtual bool next(data::EXPORT& row, StoreError& error) = 0;
    virtual void close() = 0;
};

} // namespace scripts
