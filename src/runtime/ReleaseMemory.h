#pragma once
// After a large piece of work (an import, an export, a report) the pages the data files cached for it and the heap
// it freed stay with the process unless handed back: the resident program would keep its peak for the rest of
// the run.

namespace runtime {

// Drops the unused cached pages of this thread's data-file connections and returns the free heap to the system.
void ReleaseFreeMemory();

} // namespace runtime
