#pragma once
// After a large piece of work (an import, an export, a report) the pages the data files cached for it and the heap
// it freed stay with the process unless handed back: the resident program would keep its peak for the rest of
// the run.

namespace runtime {

// Makes every thread allocate from the one heap of the process; called first thing, before any thread starts. A
// thread's heap of its own keeps the free space at its top even when trimmed, so what a reading thread allocated
// (its connection's cache) would stay resident after the thread ended.
void UseOneHeap();

// Drops the unused cached pages of this thread's data-file connections and returns the free heap to the system.
void ReleaseFreeMemory();

} // namespace runtime
