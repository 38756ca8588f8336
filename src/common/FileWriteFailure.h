#pragma once
// What the user is told when a data file cannot be written or opened: the file as it lies on disk, the cause in
// the system's words ("No space left on device") and what to do about it.

#include "runtime/DataFile.h"

#include <string>

namespace engine {

struct FileWriteFailure {
    std::string file;   // the file on disk
    std::string cause;  // errno text, or the driver's description when there is no errno
    std::string advice; // what the user can do

    static FileWriteFailure of(const runtime::DataFile& file, const runtime::FileErrorState& error);
    // "<file> could not be written: <cause>." and the advice.
    std::string message() const;
};

} // namespace engine
