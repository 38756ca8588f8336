/*
 * Limits malloc to one arena, and trims the heap after SQLite has freed pages into it.
 */
#include "runtime/ReleaseMemory.h"

#include "runtime/SqliteConnection.h"

#include <malloc.h>

namespace runtime {

void UseOneHeap() {
    mallopt(M_ARENA_MAX, 1);
}

void ReleaseFreeMemory() {
    SqliteConnection::releaseThreadCaches();
    malloc_trim(0);
}

} // namespace runtime
