#pragma once
// The SCHEDULE and SCRIPTING work of the history expiry, behind one small interface: the program binds it to the
// data files, tests to memory. The walk goes on across batches from the row it read last.

#include "data/QvRecords.h"

#include <cstdint>
#include <string>

namespace engine {

enum class HistoryRead { Row, End, Failed };

class HistoryStore {
public:
    virtual ~HistoryStore() = default;

    // Starts a walk of SCH:KeyDateEnabled at its first disabled row (disabled, date 0): disabled rows, oldest first.
    virtual void startHistory() = 0;
    // One batch of the walk is one transaction. Begin answers false when the files are busy (nothing started).
    virtual bool beginHistoryBatch() = 0;
    // Commits; false when the commit failed (the batch's deletions are undone).
    virtual bool endHistoryBatch() = 0;

    // The next row of the walk.
    virtual HistoryRead nextHistory(data::SCHEDULE& row) = 0;
    // Deletes the row the walk read last (a row already gone counts as deleted); false when it could not.
    virtual bool eraseHistory() = 0;
    // Deletes every script step of the task.
    virtual bool deleteHistoryScript(std::int32_t taskId) = 0;
    // The runtime's text for the last failure.
    virtual std::string historyErrorText() = 0;
};

} // namespace engine
