#pragma once
// A larger page cache on the containers of some files for as long as it lives, the earlier size put back after.
// A bulk change whose changed pages outgrow the cache spills them into the log mid-transaction and writes them
// again at the commit; with room for them all, each page is written once. When it goes, the memory of the job is
// handed back: the cached pages of every data-file connection of the thread and the free heap.

#include "runtime/DataFile.h"

#include <cstdint>
#include <vector>

namespace runtime {

class SqliteConnection;

class LargerPageCache {
public:
    static constexpr int CacheKibibytes = 64 * 1024;

    explicit LargerPageCache(const std::vector<DataFile*>& files);
    ~LargerPageCache();
    LargerPageCache(const LargerPageCache&) = delete;
    LargerPageCache& operator=(const LargerPageCache&) = delete;

private:
    std::vector<SqliteConnection*> connections_;
    std::vector<std::int64_t> before_;
};

} // namespace runtime
