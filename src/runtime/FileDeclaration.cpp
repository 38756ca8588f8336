/*
 * Turns the names of fields, keys, memos and groups into indexes through one shared search, which
 * drops the prefix and ignores case on both sides. The other functions relate a field to its
 * groups, put the prefix on or take it off, and form column names. Nothing here changes the
 * declaration.
 */
#include "runtime/FileDeclaration.h"

#include <algorithm>

namespace runtime {

namespace {

// "SCH:Date" and "Date" both name the field Date of a file with prefix SCH.
std::string_view withoutPrefix(std::string_view name, std::string_view prefix) {
    // The colon must stand right after the prefix: with SCH, "SCH:Date" gives "Date", while
    // "SCHED:Date" and "Mail:Server" stay whole.
    if (name.size() > prefix.size() && name[prefix.size()] == ':' &&
        detail::sameName(name.substr(0, prefix.size()), prefix))
        return name.substr(prefix.size() + 1);
    return name;
}

template <class Items> int indexByName(const Items& items, std::string_view name, std::string_view prefix) {
    std::string_view bare = withoutPrefix(name, prefix);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (detail::sameName(withoutPrefix(items[i].name, prefix), bare) || detail::sameName(items[i].name, name))
            return static_cast<int>(i);
    return -1;
}

} // namespace

int FileDeclaration::fieldIndex(std::string_view name) const {
    return indexByName(fields, name, prefix);
}
int FileDeclaration::keyIndex(std::string_view name) const {
    return indexByName(keys, name, prefix);
}
int FileDeclaration::memoIndex(std::string_view name) const {
    return indexByName(memos, name, prefix);
}
int FileDeclaration::groupIndex(std::string_view name) const {
    return indexByName(groups, name, prefix);
}

std::vector<std::size_t> FileDeclaration::groupsOf(std::size_t field) const {
    const FieldDecl& f = fields[field];
    std::vector<std::size_t> found;
    // A group counts when it holds the whole field: offset 4, size 4 lies in a group at 4 of size
    // 8, since 8 <= 12. Overlapping groups are all returned, in declaration order.
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (groups[g].offset <= f.offset && f.offset + f.size <= groups[g].offset + groups[g].size)
            found.push_back(g);
    return found;
}

// A prefix already present is taken off first, so it is never doubled.
std::string FileDeclaration::fullName(std::string_view name) const {
    return std::string(prefix) + ":" + std::string(withoutPrefix(name, prefix));
}

std::string_view FileDeclaration::bareName(std::string_view name) const {
    return withoutPrefix(name, prefix);
}

std::size_t FileDeclaration::partField(const KeyPart& part) const {
    return static_cast<std::size_t>(std::max(fieldIndex(part.field), 0));
}

std::string columnName(std::string_view name) {
    std::string column(name);
    std::replace(column.begin(), column.end(), ':', '_');
    return column;
}

} // namespace runtime
