#include "runtime/PageSalvage.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace runtime {

namespace {

constexpr unsigned char IndexInterior = 2;
constexpr unsigned char TableInterior = 5;
constexpr unsigned char IndexLeaf = 10;
constexpr unsigned char TableLeaf = 13;
constexpr std::size_t FileHeader = 100;
constexpr int DeepestTree = 40; // far beyond any real tree: deeper means the pages point in a circle
constexpr std::size_t SchemaColumns = 5;

std::uint32_t be(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

// A varint at at, before end; false when it runs past end.
bool varint(const std::string& bytes, std::size_t& at, std::size_t end, std::uint64_t& value) {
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

} // namespace

bool decodeRecord(const std::string& payload, SalvagedRow& row) {
    row.clear();
    std::size_t at = 0;
    std::uint64_t headerSize = 0;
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
        if (!contentSize(type, size) || size > payload.size() - body)
            return false;
        SalvagedValue value;
        if (type >= 1 && type <= 6) {
            value.kind = SalvagedValue::Kind::Integer;
            std::uint64_t bits = 0;
            for (std::size_t i = 0; i < size; ++i)
                bits = (bits << 8) | static_cast<unsigned char>(payload[body + i]);
            const unsigned shift = unsigned(64 - 8 * size);
            value.integer = static_cast<std::int64_t>(bits << shift) >> shift; // the sign spread
        } else if (type == 7) {
            value.kind = SalvagedValue::Kind::Real;
            std::uint64_t bits = 0;
            for (std::size_t i = 0; i < 8; ++i)
                bits = (bits << 8) | static_cast<unsigned char>(payload[body + i]);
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

struct PageSalvage::Page {
    std::uint32_t number = 0;
    std::size_t start = 0;  // of the page in the file
    std::size_t header = 0; // of the b-tree header in the file
    unsigned char type = 0;
    std::size_t cells = 0;
    std::uint32_t right = 0; // an interior page's last child
    std::size_t cell(std::size_t i, const std::string& bytes) const {
        const std::size_t pointers = header + (type == IndexInterior || type == TableInterior ? 12 : 8);
        return start + be(bytes, pointers + 2 * i, 2);
    }
};

PageSalvage::PageSalvage(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
    if (bytes_.size() < FileHeader || bytes_.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0)
        return;
    std::uint32_t size = be(bytes_, 16, 2);
    if (size == 1)
        size = 65536;
    const std::uint32_t reserved = static_cast<unsigned char>(bytes_[20]);
    // Only UTF-8 text is read as it is stored; a page size that is no power of two is no page size.
    if (size < 512 || (size & (size - 1)) || size - reserved < 480 || be(bytes_, 56, 4) > 1)
        return;
    pageSize_ = size;
    usable_ = size - reserved;
    pages_ = std::uint32_t(bytes_.size() / size);
}

bool PageSalvage::page(std::uint32_t number, Page& out) const {
    if (number == 0 || number > pages_)
        return false;
    out.number = number;
    out.start = std::size_t(number - 1) * pageSize_;
    out.header = out.start + (number == 1 ? FileHeader : 0);
    out.type = static_cast<unsigned char>(bytes_[out.header]);
    if (out.type != IndexInterior && out.type != TableInterior && out.type != IndexLeaf && out.type != TableLeaf)
        return false;
    const bool interior = out.type == IndexInterior || out.type == TableInterior;
    out.cells = be(bytes_, out.header + 3, 2);
    const std::size_t pointers = out.header + (interior ? 12 : 8);
    if (pointers + 2 * out.cells > out.start + usable_)
        return false;
    for (std::size_t i = 0; i < out.cells; ++i) {
        const std::size_t cell = out.cell(i, bytes_);
        if (cell < pointers + 2 * out.cells || cell >= out.start + usable_)
            return false;
    }
    out.right = interior ? be(bytes_, out.header + 8, 4) : 0;
    return !interior || (out.right >= 1 && out.right <= pages_);
}

bool PageSalvage::payload(const Page& page, std::size_t offset, bool table, std::string& out, std::int64_t& rowid,
                          std::uint32_t& child) const {
    const std::size_t end = page.start + usable_;
    std::size_t at = offset;
    child = 0;
    if (page.type == TableInterior || page.type == IndexInterior) {
        if (at + 4 > end)
            return false;
        child = be(bytes_, at, 4);
        at += 4;
        if (child == 0 || child > pages_)
            return false;
    }
    std::uint64_t size = 0, key = 0;
    if (page.type == TableInterior) {
        rowid = varint(bytes_, at, end, key) ? static_cast<std::int64_t>(key) : 0;
        return at <= end;
    }
    if (!varint(bytes_, at, end, size) || (table && !varint(bytes_, at, end, key)))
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
        const std::size_t k = least + (std::size_t(size) - least) % (usable - 4);
        local = k <= most ? k : least;
    }
    if (at + local > end)
        return false;
    out.assign(bytes_, at, local);
    if (local == size)
        return true;
    if (at + local + 4 > end)
        return false;
    std::uint32_t next = be(bytes_, at + local, 4);
    std::set<std::uint32_t> seen;
    while (out.size() < size) {
        if (next == 0 || next > pages_ || !seen.insert(next).second)
            return false;
        const std::size_t start = std::size_t(next - 1) * pageSize_;
        const std::size_t take = std::min<std::size_t>(usable - 4, std::size_t(size) - out.size());
        out.append(bytes_, start + 4, take);
        next = be(bytes_, start, 4);
    }
    return true;
}

std::size_t PageSalvage::walk(std::uint32_t root, bool table,
                              const std::function<void(std::int64_t, const std::string&)>& entry) {
    std::size_t failed = 0;
    if (root == 0) // a table made again, empty: nothing to read
        return failed;
    std::set<std::uint32_t> visited;
    std::function<void(std::uint32_t, int)> visit = [&](std::uint32_t number, int depth) {
        Page p;
        if (depth > DeepestTree || !visited.insert(number).second || !page(number, p) ||
            (table != (p.type == TableLeaf || p.type == TableInterior))) {
            ++failed;
            return;
        }
        reached_.insert(number);
        bool whole = true;
        for (std::size_t i = 0; i < p.cells; ++i) {
            std::string bytes;
            std::int64_t rowid = 0;
            std::uint32_t child = 0;
            const bool read = payload(p, p.cell(i, bytes_), table, bytes, rowid, child);
            if (child)
                visit(child, depth + 1);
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

std::size_t PageSalvage::indexRowids(std::uint32_t root, std::set<std::int64_t>& rowids) {
    SalvagedRow values;
    return walk(root, false, [&](std::int64_t, const std::string& bytes) {
        if (decodeRecord(bytes, values) && !values.empty() && values.back().kind == SalvagedValue::Kind::Integer)
            rowids.insert(values.back().integer);
    });
}

std::set<std::uint32_t> PageSalvage::freePages() const {
    std::set<std::uint32_t> free;
    if (!readable())
        return free;
    std::uint32_t trunk = be(bytes_, 32, 4);
    while (trunk && trunk <= pages_ && free.insert(trunk).second) {
        const std::size_t start = std::size_t(trunk - 1) * pageSize_;
        const std::uint32_t leaves = be(bytes_, start + 4, 4);
        for (std::uint32_t i = 0; i < leaves && 8 + 4 * std::size_t(i) + 4 <= usable_; ++i)
            free.insert(be(bytes_, start + 8 + 4 * std::size_t(i), 4));
        trunk = be(bytes_, start, 4);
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
        if (values.size() != SchemaColumns || values[0].kind != Kind::Text || values[1].kind != Kind::Text ||
            values[2].kind != Kind::Text || values[3].kind != Kind::Integer || values[4].kind != Kind::Text ||
            !values[4].bytes.starts_with("CREATE ") || !names.insert(values[1].bytes).second)
            return;
        rows.push_back(
            {values[0].bytes, values[1].bytes, values[2].bytes, std::uint32_t(values[3].integer), values[4].bytes});
    };
    if (table(1, [&take](std::int64_t, const SalvagedRow& values) { take(values); }) == 0)
        return rows;
    // The schema's leaves that its damaged pages no longer lead to.
    const std::set<std::uint32_t> free = freePages();
    SalvagedRow values;
    for (std::uint32_t number = 2; number <= pages_; ++number) {
        Page p;
        if (reached_.contains(number) || free.contains(number) || !page(number, p) || p.type != TableLeaf)
            continue;
        for (std::size_t i = 0; i < p.cells; ++i) {
            std::string bytes;
            std::int64_t rowid = 0;
            std::uint32_t child = 0;
            if (payload(p, p.cell(i, bytes_), true, bytes, rowid, child) && decodeRecord(bytes, values))
                take(values);
        }
    }
    return rows;
}

std::vector<PageSalvage::Orphan> PageSalvage::orphanTables(const std::vector<SalvagedSchemaRow>& entries) {
    std::vector<Orphan> orphans;
    if (!readable())
        return orphans;
    const auto nothing = [](std::int64_t, const std::string&) {};
    walk(1, true, nothing);
    for (const SalvagedSchemaRow& entry : entries)
        if (entry.root)
            walk(entry.root, entry.type == "table", nothing);
    const std::set<std::uint32_t> free = freePages();
    std::set<std::uint32_t> loose, children;
    for (std::uint32_t number = 2; number <= pages_; ++number) {
        Page p;
        if (reached_.contains(number) || free.contains(number) || !page(number, p) ||
            (p.type != TableLeaf && p.type != TableInterior))
            continue;
        loose.insert(number);
        if (p.type != TableInterior)
            continue;
        children.insert(p.right);
        for (std::size_t i = 0; i < p.cells; ++i)
            if (const std::size_t cell = p.cell(i, bytes_); cell + 4 <= p.start + usable_)
                children.insert(be(bytes_, cell, 4));
    }
    for (std::uint32_t root : loose) {
        if (children.contains(root))
            continue;
        Orphan orphan{root, 0};
        std::set<std::uint32_t> before = reached_;
        table(root, [&orphan](std::int64_t, const SalvagedRow& row) {
            orphan.columns = std::max(orphan.columns, row.size());
        });
        reached_ = std::move(before); // reading it again later is the rebuild's
        orphans.push_back(orphan);
    }
    return orphans;
}

} // namespace runtime
