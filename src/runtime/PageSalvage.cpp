/*
 * Reads tables, index entries and schema rows straight from the pages of a SQLite file, checking
 * sizes and page numbers before following them, so that a damaged page is counted and passed over
 * instead of ending the reading. The constructor settles the page size, on which all later reads
 * depend. walk descends a b-tree through page and payload and hands its entries to a callback;
 * table and indexRowids decode them as records. walk also marks pages in reached_, which builds up
 * over calls and lets schema and orphanTables look for pages that no tree led to, leaving out the
 * free ones.
 */
#include "runtime/PageSalvage.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

constexpr unsigned char IndexInterior = 2;
constexpr unsigned char TableInterior = 5;
constexpr unsigned char IndexLeaf = 10;
constexpr unsigned char TableLeaf = 13;
constexpr std::size_t FileHeader = 100;
constexpr int DeepestTree = 40; // far beyond any real tree: deeper means the pages point in a circle
constexpr std::size_t SchemaColumns = 5;
constexpr std::uint32_t SmallestPage = 512;
constexpr std::uint32_t LargestPage = 65536;
// How much of a file without its header is read to find its page size: far more pages than it takes to tell.
constexpr std::uint64_t PageSizeSample = std::uint64_t(64) << 20;

// Most significant byte first. Nothing is checked here: the caller must know that at + width lies
// within bytes, and a width above 4 would not fit the result.
std::uint32_t be(std::string_view bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

// A varint at at, before end; false when it runs past end.
bool varint(std::string_view bytes, std::size_t& at, std::size_t end, std::uint64_t& value) {
    // Seven bits come from each byte while its high bit says that more follow, and all eight from
    // a ninth, 64 in total: 0x81 0x01 gives 1 * 128 + 1 = 129. at is left behind the last byte
    // taken, also on failure.
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end)
            return false;
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        if (i == 8) {
            value = (value << 8) | byte;
            return true;
        }
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return true;
    }
    return true;
}

// The bytes a value takes in a record's body, by its type number. From 12 on the number carries
// the length, even for blobs and odd for text: 19 is a text of (19 - 12) / 2 = 3 bytes. 10 and 11
// are refused.
bool contentSize(std::uint64_t type, std::size_t& size) {
    static constexpr std::size_t fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 10) {
        size = fixed[type];
        return true;
    }
    if (type < 12)
        return false;
    size = std::size_t((type - 12) / 2);
    return true;
}

bool interior(unsigned char type) {
    return type == IndexInterior || type == TableInterior;
}

// What the b-tree header of a page says, when it holds what one must: a known kind, its cell pointers and its
// cells inside the usable part of the page, below the start of its cell content, and an interior page's last
// child among the file's pages.
struct BtreeHeader {
    unsigned char type = 0;
    std::size_t cells = 0;
    // The child that follows the last cell of an interior page; 0 on a leaf.
    std::uint32_t right = 0;
};

bool readBtreeHeader(std::string_view page, std::size_t header, std::size_t usable, std::uint32_t pages,
                     BtreeHeader& out) {
    // The longest header, an interior page's, must fit, so that the fixed offsets below can be
    // read without further checks.
    if (page.size() < usable || header + 12 > usable)
        return false;
    out.type = static_cast<unsigned char>(page[header]);
    if (out.type != IndexInterior && out.type != TableInterior && out.type != IndexLeaf && out.type != TableLeaf)
        return false;
    out.cells = be(page, header + 3, 2);
    const std::size_t pointers = header + (interior(out.type) ? 12 : 8);
    // 65536 does not fit the two-byte field and is stored as 0.
    std::size_t content = be(page, header + 5, 2);
    if (content == 0)
        content = 65536;
    if (pointers + 2 * out.cells > usable || content < pointers + 2 * out.cells || content > usable)
        return false;
    // One cell pointer outside the content area is enough to refuse the whole page, so later code
    // may take the offsets of its cells as lying within the page.
    for (std::size_t i = 0; i < out.cells; ++i) {
        const std::size_t cell = be(page, pointers + 2 * i, 2);
        if (cell < content || cell >= usable)
            return false;
    }
    out.right = interior(out.type) ? be(page, header + 8, 4) : 0;
    return !interior(out.type) || (out.right >= 1 && out.right <= pages);
}

} // namespace

// A record is a header, made of its own length and one type number per value, followed by the
// values in the same order. The bytes 03 01 0F 07 41 hold the integer 7 and the text "A". The
// types must fill the header and the values the payload exactly. On false, row may hold the values
// decoded so far.
bool decodeRecord(const std::string& payload, SalvagedRow& row) {
    row.clear();
    std::size_t at = 0;
    std::uint64_t headerSize = 0;
    // The header's length counts its own varint too, so it cannot be less than what has just been
    // read.
    if (!varint(payload, at, payload.size(), headerSize) || headerSize > payload.size() || headerSize < at)
        return false;
    std::vector<std::uint64_t> types;
    while (at < headerSize) {
        std::uint64_t type = 0;
        if (!varint(payload, at, std::size_t(headerSize), type))
            return false;
        types.push_back(type);
    }
    std::size_t body = std::size_t(headerSize);
    for (std::uint64_t type : types) {
        std::size_t size = 0;
        // body does not pass the payload's end, so the subtraction cannot wrap, whereas adding
        // size to body could.
        if (!contentSize(type, size) || size > payload.size() - body)
            return false;
        SalvagedValue value;
        if (type >= 1 && type <= 6) {
            value.kind = SalvagedValue::Kind::Integer;
            std::uint64_t bits = 0;
            for (std::size_t i = 0; i < size; ++i)
                bits = (bits << 8) | static_cast<unsigned char>(payload[body + i]);
            // The value is pushed to the top of the 64 bits and brought back with its sign: the
            // single byte 0xFE is shifted by 56 each way and becomes -2.
            const unsigned shift = unsigned(64 - 8 * size);
            value.integer = static_cast<std::int64_t>(bits << shift) >> shift; // the sign spread
        } else if (type == 7) {
            value.kind = SalvagedValue::Kind::Real;
            std::uint64_t bits = 0;
            for (std::size_t i = 0; i < 8; ++i)
                bits = (bits << 8) | static_cast<unsigned char>(payload[body + i]);
            // The bits were put together by value, so the copy is right whatever the machine's
            // byte order.
            std::memcpy(&value.real, &bits, sizeof bits);
        } else if (type == 8 || type == 9) {
            value.kind = SalvagedValue::Kind::Integer;
            value.integer = type == 9 ? 1 : 0;
        } else if (type >= 12) {
            value.kind = type % 2 ? SalvagedValue::Kind::Text : SalvagedValue::Kind::Blob;
            value.bytes = payload.substr(body, size);
        }
        body += size;
        row.push_back(std::move(value));
    }
    return body == payload.size();
}

// Each page owns its bytes, so walk can go on with a parent's cells after its children have been
// loaded. cell expects a header that passed its check and an i below cells.
struct PageSalvage::Page : BtreeHeader {
    std::uint32_t number = 0;
    std::string bytes;      // the whole page
    std::size_t header = 0; // of the b-tree header in the page
    std::size_t cell(std::size_t i) const { return be(bytes, header + (interior(type) ? 12 : 8) + 2 * i, 2); }
};

PageSalvage::PageSalvage(const std::filesystem::path& file) {
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd_ < 0 || ::fstat(fd_, &status) != 0)
        return;
    fileSize_ = std::uint64_t(status.st_size);
    header_.resize(FileHeader);
    if (fileSize_ < FileHeader || ::pread(fd_, header_.data(), FileHeader, 0) != ssize_t(FileHeader))
        return;
    std::uint32_t size = be(header_, 16, 2);
    // 65536 does not fit the header's two bytes and is stored there as 1.
    if (size == 1)
        size = LargestPage;
    const std::uint32_t reserved = static_cast<unsigned char>(header_[20]);
    // Only UTF-8 text is read as it is stored; a page size that is no power of two is no page size.
    if (header_.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0 && size >= SmallestPage &&
        !(size & (size - 1)) && size - reserved >= 480 && be(header_, 56, 4) <= 1) {
        pageSize_ = size;
        usable_ = size - reserved;
    } else {
        // Without its header the file is taken as this system writes its files: UTF-8, no bytes reserved.
        headerLost_ = true;
        pageSize_ = usable_ = pageSizeFromPages();
    }
    // A last page that is cut short is not counted. A page size of 0 gives no pages at all, and
    // load then refuses every number.
    pages_ = pageSize_ ? std::uint32_t(fileSize_ / pageSize_) : 0;
}

PageSalvage::~PageSalvage() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Tries the powers of two that divide the file into at least two whole pages and counts, for each,
// the pages whose b-tree header holds together; the size with the most wins, the smaller one on a
// tie. A file of 12288 bytes is tried with 512, 1024, 2048 and 4096, but not with 8192. 0 means
// that no page could be recognised.
std::uint32_t PageSalvage::pageSizeFromPages() const {
    std::vector<std::uint32_t> sizes;
    for (std::uint32_t size = SmallestPage; size <= LargestPage; size *= 2)
        if (fileSize_ % size == 0 && fileSize_ / size >= 2)
            sizes.push_back(size);
    std::vector<std::uint64_t> found(sizes.size());
    std::string chunk(LargestPage, '\0');
    const std::uint64_t end = std::min(fileSize_, PageSizeSample);
    // Read in pieces of the largest page size, each of which holds whole pages of every size.
    for (std::uint64_t at = 0; at < end; at += LargestPage) {
        const ssize_t got = ::pread(fd_, chunk.data(), LargestPage, off_t(at));
        if (got <= 0)
            break;
        const std::string_view piece(chunk.data(), std::size_t(got));
        // In the first piece the count starts at the second page: page 1 has its b-tree header
        // behind the file header, not at its start.
        for (std::size_t s = 0; s < sizes.size(); ++s)
            for (std::size_t offset = at == 0 ? sizes[s] : 0; offset + sizes[s] <= piece.size(); offset += sizes[s]) {
                BtreeHeader header;
                found[s] += readBtreeHeader(piece.substr(offset, sizes[s]), 0, sizes[s],
                                            std::uint32_t(fileSize_ / sizes[s]), header);
            }
    }
    const auto most = std::max_element(found.begin(), found.end());
    return most == found.end() || *most == 0 ? 0 : sizes[std::size_t(most - found.begin())];
}

bool PageSalvage::load(std::uint32_t number, std::string& into) const {
    if (number == 0 || number > pages_)
        return false;
    // Pages count from 1, so page 3 of 4096 bytes starts at 8192. The offset is worked out in 64
    // bits because it can pass 4 GiB, and a short read is a failure.
    into.resize(pageSize_);
    return ::pread(fd_, into.data(), pageSize_, off_t(std::uint64_t(number - 1) * pageSize_)) == ssize_t(pageSize_);
}

bool PageSalvage::page(std::uint32_t number, Page& out) const {
    if (!load(number, out.bytes))
        return false;
    out.number = number;
    // Page 1 begins with the file header and its b-tree header follows, though its cell pointers
    // still count from the start of the page.
    out.header = number == 1 ? FileHeader : 0;
    return readBtreeHeader(out.bytes, out.header, usable_, pages_, out);
}

// Reads one cell: its child page on interior pages, its rowid in tables, and its payload put
// together from the page and its overflow chain. child is set before the rest is checked, so walk
// can still descend when the payload proves unreadable. An index cell has no rowid of its own and
// yields 0.
bool PageSalvage::payload(const Page& page, std::size_t offset, bool table, std::string& out, std::int64_t& rowid,
                          std::uint32_t& child) const {
    const std::string_view bytes = page.bytes;
    const std::size_t end = usable_;
    std::size_t at = offset;
    child = 0;
    if (interior(page.type)) {
        if (at + 4 > end)
            return false;
        child = be(bytes, at, 4);
        at += 4;
        if (child == 0 || child > pages_)
            return false;
    }
    std::uint64_t size = 0, key = 0;
    // Interior cells of a table hold only a child and a key, so out is left as it was.
    if (page.type == TableInterior) {
        rowid = varint(bytes, at, end, key) ? static_cast<std::int64_t>(key) : 0;
        return at <= end;
    }
    if (!varint(bytes, at, end, size) || (table && !varint(bytes, at, end, key)))
        return false;
    rowid = static_cast<std::int64_t>(key);
    if (size > (std::uint64_t(1) << 31))
        return false;
    // How much of the payload lies on the page; the rest follows on a chain of overflow pages.
    const std::size_t usable = usable_;
    const std::size_t most = table ? usable - 35 : (usable - 12) * 64 / 255 - 23;
    const std::size_t least = (usable - 12) * 32 / 255 - 23;
    std::size_t local = std::size_t(size);
    if (size > most) {
        // The part kept on the page is chosen so that the rest fills whole overflow pages, if that
        // part fits. In a table with 4096 usable bytes, most is 4061 and least 489: a payload of
        // 5000 keeps 489 + 4511 % 4092 = 908 and leaves 4092, just one overflow page. For 4062 the
        // same sum gives 4062, more than most, so only 489 stay.
        const std::size_t k = least + (std::size_t(size) - least) % (usable - 4);
        local = k <= most ? k : least;
    }
    if (at + local > end)
        return false;
    out.assign(bytes.substr(at, local));
    if (local == size)
        return true;
    if (at + local + 4 > end)
        return false;
    // The number of the first overflow page follows the local part; each overflow page begins with
    // the number of the next.
    std::uint32_t next = be(bytes, at + local, 4);
    std::set<std::uint32_t> seen;
    std::string overflow;
    while (out.size() < size) {
        // A chain that comes back to a page it has used would otherwise be appended again as if it
        // were new content; one that ends too early names page 0, which load refuses.
        if (!seen.insert(next).second || !load(next, overflow))
            return false;
        const std::size_t take = std::min<std::size_t>(usable - 4, std::size_t(size) - out.size());
        out.append(overflow, 4, take);
        next = be(overflow, 0, 4);
    }
    return true;
}

// Goes through the tree depth first, the child of a cell before the cell's own entry, so entries
// arrive in key order as far as the pages are whole. The result is 0 only when nothing failed;
// otherwise it counts the pages refused and the pages with an unreadable cell.
std::size_t PageSalvage::walk(std::uint32_t root, bool table,
                              const std::function<void(std::int64_t, const std::string&)>& entry) {
    std::size_t failed = 0;
    if (root == 0) // a table made again, empty: nothing to read
        return failed;
    // Resizing keeps the marks of earlier walks. visited belongs to this walk alone, so a tree can
    // be read again although its pages are already in reached_.
    reached_.resize(std::size_t(pages_) + 1);
    std::vector<bool> visited(std::size_t(pages_) + 1);
    std::function<void(std::uint32_t, int)> visit = [&](std::uint32_t number, int depth) {
        Page p;
        // The number is compared with pages_ before it indexes visited. A page met twice in one
        // walk is not read again, which keeps its rows from being given twice, and a page of the
        // other kind, an index page inside a table, is refused.
        if (depth > DeepestTree || number > pages_ || visited[number] || !page(number, p) ||
            (table != (p.type == TableLeaf || p.type == TableInterior))) {
            ++failed;
            return;
        }
        visited[number] = reached_[number] = true;
        bool whole = true;
        std::string bytes;
        for (std::size_t i = 0; i < p.cells; ++i) {
            std::int64_t rowid = 0;
            std::uint32_t child = 0;
            const bool read = payload(p, p.cell(i), table, bytes, rowid, child);
            if (child)
                visit(child, depth + 1);
            // An index keeps entries on its interior pages too; a table has them only on its
            // leaves.
            if (read && p.type != TableInterior)
                entry(rowid, bytes);
            whole = whole && read;
        }
        if (!whole)
            ++failed;
        if (p.right)
            visit(p.right, depth + 1);
    };
    visit(root, 0);
    return failed;
}

// Returns 0 only when the pages and all records could be read; records that do not decode add one
// together, however many they are. The row passed on is reused for the next record, so the
// callback must copy what it keeps.
std::size_t PageSalvage::table(std::uint32_t root, const std::function<void(std::int64_t, const SalvagedRow&)>& row) {
    SalvagedRow values;
    std::size_t broken = 0;
    const std::size_t failed = walk(root, true, [&](std::int64_t rowid, const std::string& bytes) {
        if (decodeRecord(bytes, values))
            row(rowid, values);
        else
            ++broken;
    });
    return failed + (broken ? 1 : 0);
}

// The last value of an index record is the rowid of the row it points at. The rowids join those
// already in the vector, which is then sorted as a whole and freed of duplicates.
std::size_t PageSalvage::indexRowids(std::uint32_t root, std::vector<std::int64_t>& rowids) {
    SalvagedRow values;
    const std::size_t failed = walk(root, false, [&](std::int64_t, const std::string& bytes) {
        if (decodeRecord(bytes, values) && !values.empty() && values.back().kind == SalvagedValue::Kind::Integer)
            rowids.push_back(values.back().integer);
    });
    std::sort(rowids.begin(), rowids.end());
    rowids.erase(std::unique(rowids.begin(), rowids.end()), rowids.end());
    return failed;
}

std::set<std::uint32_t> PageSalvage::freePages() const {
    std::set<std::uint32_t> free;
    if (!readable())
        return free;
    std::string trunk;
    const auto listed = [this, &trunk](std::vector<std::uint32_t>& leaves) {
        // A page of the free list holds the number of the next such page, a count and that many
        // page numbers. Behind the first two fields there is room for usable_ / 4 - 2 of them,
        // 1022 in 4096 bytes; a higher count is damage and would read past the page.
        const std::uint32_t count = be(trunk, 4, 4);
        if (count > usable_ / 4 - 2)
            return false;
        leaves.clear();
        for (std::uint32_t i = 0; i < count; ++i)
            leaves.push_back(be(trunk, 8 + 4 * std::size_t(i), 4));
        return true;
    };
    std::vector<std::uint32_t> leaves;
    if (!headerLost_) {
        // The chain ends at 0 or at a page that cannot be loaded, and also at one already in the
        // set, so a list that runs in a circle stops.
        for (std::uint32_t number = be(header_, 32, 4); free.insert(number).second && load(number, trunk);
             number = be(trunk, 0, 4))
            if (listed(leaves))
                free.insert(leaves.begin(), leaves.end());
        // The number is inserted before it is loaded, so the 0 that closes the chain has got into
        // the set.
        free.erase(0);
        return free;
    }
    // With the header, where the list of free pages begins, lost: the pages that look like a part of that list, a
    // page that is no b-tree page naming the next such page (or none) and free pages all among the file's pages.
    Page p;
    for (std::uint32_t number = 2; number <= pages_; ++number) {
        // An empty list is not accepted as a sign: a page of zeros names no next page and no free
        // pages, and would pass for a part of the list.
        if (page(number, p) || !load(number, trunk) || be(trunk, 0, 4) > pages_ || !listed(leaves) || leaves.empty() ||
            !std::all_of(leaves.begin(), leaves.end(), [this](std::uint32_t n) { return n >= 2 && n <= pages_; }))
            continue;
        free.insert(number);
        free.insert(leaves.begin(), leaves.end());
    }
    return free;
}

std::vector<SalvagedSchemaRow> PageSalvage::schema() {
    std::vector<SalvagedSchemaRow> rows;
    if (!readable())
        return rows;
    std::set<std::string> names;
    const auto take = [&rows, &names](const SalvagedRow& values) {
        using Kind = SalvagedValue::Kind;
        // A row must have the shape of a schema entry, and the first one with a given name wins.
        // Indexes that SQLite makes by itself for a constraint have no SQL text, so they are
        // dropped here.
        if (values.size() != SchemaColumns || values[0].kind != Kind::Text || values[1].kind != Kind::Text ||
            values[2].kind != Kind::Text || values[3].kind != Kind::Integer || values[4].kind != Kind::Text ||
            !values[4].bytes.starts_with("CREATE ") || !names.insert(values[1].bytes).second)
            return;
        rows.push_back(
            {values[0].bytes, values[1].bytes, values[2].bytes, std::uint32_t(values[3].integer), values[4].bytes});
    };
    // Reading the schema's tree from page 1 also marks its pages as reached, which the search
    // below relies on to leave them out.
    if (table(1, [&take](std::int64_t, const SalvagedRow& values) { take(values); }) == 0)
        return rows;
    // The schema's leaves that its damaged pages no longer lead to.
    const std::set<std::uint32_t> free = freePages();
    SalvagedRow values;
    Page p;
    std::string bytes;
    for (std::uint32_t number = 2; number <= pages_; ++number) {
        // Free pages are passed over because they can still hold entries of tables dropped long
        // ago. Leaves of ordinary tables do come through, and it is the checks in take that turn
        // their rows away.
        if (reached(number) || free.contains(number) || !page(number, p) || p.type != TableLeaf)
            continue;
        for (std::size_t i = 0; i < p.cells; ++i) {
            std::int64_t rowid = 0;
            std::uint32_t child = 0;
            if (payload(p, p.cell(i), true, bytes, rowid, child) && decodeRecord(bytes, values))
                take(values);
        }
    }
    return rows;
}

// Finds the roots of table trees that neither the schema nor the given entries lead to, with the
// number and kinds of their columns as far as their rows show them.
std::vector<PageSalvage::Orphan> PageSalvage::orphanTables(const std::vector<SalvagedSchemaRow>& entries) {
    std::vector<Orphan> orphans;
    if (!readable())
        return orphans;
    const auto nothing = [](std::int64_t, const std::string&) {};
    // These walks throw the entries away; they are made for the marks they leave in reached_.
    walk(1, true, nothing);
    for (const SalvagedSchemaRow& entry : entries)
        if (entry.root)
            walk(entry.root, entry.type == "table", nothing);
    const std::set<std::uint32_t> free = freePages();
    // A loose page that no loose interior page names as its child is taken for a root: if 7 is
    // interior and names 8 and 9, only 7 is reported.
    std::set<std::uint32_t> loose, children;
    Page p;
    for (std::uint32_t number = 2; number <= pages_; ++number) {
        if (reached(number) || free.contains(number) || !page(number, p) ||
            (p.type != TableLeaf && p.type != TableInterior))
            continue;
        loose.insert(number);
        if (p.type != TableInterior)
            continue;
        children.insert(p.right);
        // Only the child number at the start of the cell is needed, so the key behind it is not
        // read and cannot stand in the way.
        for (std::size_t i = 0; i < p.cells; ++i)
            if (const std::size_t cell = p.cell(i); cell + 4 <= usable_)
                children.insert(be(p.bytes, cell, 4));
    }
    for (std::uint32_t root : loose) {
        if (children.contains(root))
            continue;
        Orphan orphan{root, 0, {}};
        const std::vector<bool> before = reached_;
        std::vector<bool> held; // by column: whether a row held a value there yet
        table(root, [&orphan, &held](std::int64_t, const SalvagedRow& row) {
            // Rows may differ in length: the longest sets the number of columns, and resizing
            // keeps what earlier rows showed.
            orphan.columns = std::max(orphan.columns, row.size());
            orphan.kinds.resize(orphan.columns, SalvagedValue::Kind::Null);
            held.resize(orphan.columns);
            for (std::size_t c = 0; c < row.size(); ++c) {
                // A column keeps its kind while the rows agree. After an integer, a text or a null
                // turns it to Null, and it stays so, because no later value but a null matches
                // Null.
                if (!held[c])
                    orphan.kinds[c] = row[c].kind;
                else if (orphan.kinds[c] != row[c].kind)
                    orphan.kinds[c] = SalvagedValue::Kind::Null;
                held[c] = true;
            }
        });
        reached_ = before; // reading it again later is the rebuild's
        orphans.push_back(std::move(orphan));
    }
    return orphans;
}

} // namespace runtime
