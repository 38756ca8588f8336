#pragma once
// Keys set aside while a bulk change writes many rows, and built again before its commit: SQLite builds a key from
// all rows at once, sorted, far faster than it keeps it in order one row at a time. Unique keys stay, so a duplicate
// is still refused as it comes. Both steps run inside the caller's transaction, so a rollback puts the keys back
// untouched; the caller builds them again before every commit.

#include "runtime/DataFile.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

class SqliteConnection;

class KeysBuiltAfter {
public:
    // Worth it when the rows written outnumber a few thousand: building goes over every row of the file.
    static constexpr std::int64_t MinimumRows = 5000;

    bool active() const { return active_; }

    // Drops the keys of the files that are not unique; with fields named (without their prefix), only the keys
    // that hold one of them. Files of other drivers keep theirs.
    void drop(const std::vector<DataFile*>& files, std::span<const std::string_view> fields = {});

    // Builds every dropped key again; false (with the reason) when one cannot be built.
    bool build(FileErrorState& error);

private:
    struct Dropped {
        SqliteConnection* connection;
        std::string sql;
    };
    bool active_ = false;
    std::vector<Dropped> dropped_;
};

} // namespace runtime
