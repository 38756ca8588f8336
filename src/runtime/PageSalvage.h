#pragma once
// Reads a damaged SQLite database page by page, without SQLite, which gives up on a table at its first unreadable
// page: every row still whole on a table's pages, the rowids its indexes hold, and the list of tables (from the
// schema's pages, and where those are damaged, from any schema rows left on the other pages). A page that does
// not hold what a b-tree page must is skipped, with what hangs under it, and counted.
//
// The file is read a page at a time, so a large file costs no more memory than a small one. Where the file's header
// is lost (its first page overwritten), the page size is found from the pages themselves: the power of two under
// which the most pages read as b-tree pages.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

struct SalvagedValue {
    enum class Kind { Null, Integer, Real, Text, Blob } kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes; // text or blob
};
using SalvagedRow = std::vector<SalvagedValue>;

struct SalvagedSchemaRow {
    std::string type; // "table", "index", ...
    std::string name;
    std::string table;
    std::uint32_t root = 0;
    std::string sql;
};

class PageSalvage {
public:
    // readable() is false when the file cannot be read, or neither its header nor its pages give a page size.
    explicit PageSalvage(const std::filesystem::path& file);
    ~PageSalvage();
    PageSalvage(const PageSalvage&) = delete;
    PageSalvage& operator=(const PageSalvage&) = delete;
    bool readable() const { return pageSize_ != 0; }
    // The page size was found from the pages: the header did not give one.
    bool headerLost() const { return headerLost_; }
    std::uint32_t pageSize() const { return pageSize_; }

    // The schema's rows: those its own tree still holds, then those of tables and indexes it lost, found on other
    // pages that hold nothing else (not free, not part of a tree already named); the first of a name stands.
    std::vector<SalvagedSchemaRow> schema();

    // Every row of the table tree from root (rowid and values, in rowid order); the answer is the number of
    // pages that could not be read (a damaged page, a cycle, an overflow chain that breaks off).
    std::size_t table(std::uint32_t root, const std::function<void(std::int64_t, const SalvagedRow&)>& row);
    // The rowids an index tree holds (the last value of each entry), sorted and each once, and the pages that
    // could not be read.
    std::size_t indexRowids(std::uint32_t root, std::vector<std::int64_t>& rowids);

    // Table trees that none of the schema's entries leads to (their entries were on a damaged page): the root of
    // each, with the most values a row of it holds, and the kind each of those values has in every row that holds
    // it (Null where rows disagree or none holds one).
    struct Orphan {
        std::uint32_t root = 0;
        std::size_t columns = 0;
        std::vector<SalvagedValue::Kind> kinds;
    };
    std::vector<Orphan> orphanTables(const std::vector<SalvagedSchemaRow>& entries);

private:
    struct Page;
    // The bytes of a page as the file holds them; false past the end or when the read fails.
    bool load(std::uint32_t number, std::string& into) const;
    bool page(std::uint32_t number, Page& out) const;
    bool payload(const Page& page, std::size_t offset, bool table, std::string& out, std::int64_t& rowid,
                 std::uint32_t& child) const;
    std::size_t walk(std::uint32_t root, bool table,
                     const std::function<void(std::int64_t, const std::string&)>& entry);
    std::set<std::uint32_t> freePages() const;
    // With the header lost: the page size under which the most pages read as b-tree pages (0 when none does).
    std::uint32_t pageSizeFromPages() const;
    bool reached(std::uint32_t number) const { return number < reached_.size() && reached_[number]; }

    int fd_ = -1;
    std::uint64_t fileSize_ = 0;
    std::string header_; // the file's first 100 bytes
    bool headerLost_ = false;
    std::uint32_t pageSize_ = 0;
    std::uint32_t usable_ = 0;
    std::uint32_t pages_ = 0;
    std::vector<bool> reached_; // pages of trees walked so far, by number
};

// The values of a record, or false when its header and body do not agree.
bool decodeRecord(const std::string& payload, SalvagedRow& row);

} // namespace runtime
