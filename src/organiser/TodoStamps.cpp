/*
 * Stamps to-do items with moments, user and number, writing to the record passed in and leaving
 * the saving to the caller. The moment comes in as an argument, so date and time of one stamp
 * belong together. StampSave asks NextOriginalID for a number only when the item still has 0.
 */
#include "organiser/TodoStamps.h"

#include "data/QvFileSet.h"
#include "runtime/FixedText.h"

#include <algorithm>

namespace organiser {

void ToggleDone(data::TODO& item, runtime::Moment now) {
    item.Done = item.Done ? 0 : 1;
    if (item.Done) {
        item.CompletionDate = now.date;
        item.CompletionTime = now.time;
    }
}

void TickDone(data::TODO& item, bool doneAtOpen, runtime::Moment now) {
    if (item.Done && !doneAtOpen) {
        item.CompletionDate = now.date;
        item.CompletionTime = now.time;
    }
}

std::int32_t NextOriginalID(data::QvFileSet& files) {
    runtime::DataFile& file = files.File<data::TODO>();
    const runtime::DataFile::Snapshot kept = file.saveBuffer();
    std::int32_t highest = 0;
    // The file is read row by row (no key holds the number); the buffer is put back afterwards.
    if (file.set(runtime::FileOrder) == runtime::ErrorCode::NoError)
        while (file.next() == runtime::ErrorCode::NoError)
            highest = std::max<std::int32_t>(highest, files.record<data::TODO>().OriginalID);
    file.restoreBuffer(kept);
    // Numbers 3, 9 and 5 give 10; a file without rows gives 1.
    return highest + 1;
}

void StampSave(data::QvFileSet& files, data::TODO& item, std::string_view user, runtime::Moment now) {
    runtime::setText(item.NetworkUser, user);
    item.LastChangeDate = now.date;
    item.LastChangeTime = now.time;
    if (item.OriginalID == 0)
        item.OriginalID = NextOriginalID(files);
}

} // namespace organiser
