#pragma once
// The CLIPBOARD work of the clipboard saver, behind one small interface: the program binds it to the data file
// through a record of its own (never a buffer a clipboard window is editing), tests to memory.

#include "data/QvRecords.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class ClipboardStore {
public:
    virtual ~ClipboardStore() = default;

    // The number of rows; negative when the file cannot be read.
    virtual std::int64_t clipRecords() = 0;
    // Starts a walk of CLI:KeyClipKeep from its first row: rows not marked to keep first, oldest first.
    virtual void startOldestClips() = 0;
    // The next row of the walk and its contents; false at the end of the file or on an error.
    virtual bool nextClip(data::CLIPBOARD& row, std::string& contents) = 0;
    // Deletes the row the walk read last; false when it could not.
    virtual bool eraseClip() = 0;
    // Adds a row with its contents; false when it was not added (its hash key is stored already, or the add failed).
    // Nothing is reported.
    virtual bool tryInsertClip(const data::CLIPBOARD& row, std::string_view contents) = 0;
};

} // namespace engine
