#pragma once
// The declaration of a data file: its label, prefix, driver, physical name, owner password, record layout (fields
// and groups), keys, memos and structure version. A declaration is a constexpr value built over a packed record
// struct, and static_assert(runtime::checkDeclaration(decl)) proves at compile time that the field table covers the
// record byte for byte, that every field has the C++ type of its declared type, and that every key component and
// group names a real field run.
//
// Declaring a file (names are given without the prefix; lookups accept "CAT:Category" and "Category" alike):
//
//     #pragma pack(push, 1)
//     struct CATEGORIES { char Category[20]; };
//     struct TASK {
//         std::int32_t ID;
//         union {                                       // a group shares the bytes of its members
//             struct { std::int32_t Date; std::int32_t Time; };
//             unsigned char When[8];
//         };
//         char Title[40];
//     };
//     #pragma pack(pop)
//
//     constexpr runtime::FieldDecl taskFields[] = {
//         RT_FIELD(TASK, ID, Long), RT_FIELD(TASK, Date, Long), RT_FIELD(TASK, Time, Long),
//         RT_FIELD(TASK, Title, String)};
//     constexpr runtime::GroupDecl taskGroups[] = {RT_GROUP(TASK, When)};
//     constexpr runtime::KeyDecl taskKeys[] = {
//         {"KeyID", "By System ID", {"ID"}, runtime::Key::Primary | runtime::Key::AutoNumber | runtime::Key::Standard},
//         {"KeyDate", "Date", {"Date", "Time"}, runtime::Key::Standard},
//         {"KeyNewest", "Newest", {runtime::descending("Date")}, runtime::Key::Duplicates}};
//     constexpr runtime::MemoDecl taskMemos[] = {{"Notes", 4096}};
//     constexpr runtime::FileDeclaration Task{.label = "TASK", .prefix = "TSK", .physicalName = "QV97\\!Task",
//                                             .ownerPassword = "secret", .recordSize = sizeof(TASK),
//                                             .fields = taskFields, .groups = taskGroups, .keys = taskKeys,
//                                             .memos = taskMemos, .version = 3};
//     static_assert(runtime::checkDeclaration(Task));
//
// A field whose name holds a colon ("Mail:Server") is declared with RT_NAMED_FIELD(Record, Mail_Server,
// "Mail:Server", String); its column is named with an underscore in place of the colon.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace runtime {

enum class FieldType : std::uint8_t { Byte, Short, UShort, Long, ULong, String, CString };

// The driver that keeps a file: our SQLite container driver, or one of the two text drivers.
enum class Driver : std::uint8_t { Sqlite, Ascii, Basic };

struct FieldDecl {
    std::string_view name; // without the prefix
    FieldType type;
    std::size_t offset;
    std::size_t size;
};

struct GroupDecl {
    std::string_view name;
    std::size_t offset;
    std::size_t size;
};

enum class Order : std::uint8_t { Ascending, Descending };

struct KeyPart {
    constexpr KeyPart(const char* f, Order o = Order::Ascending) : field(f), order(o) {}
    constexpr KeyPart(std::string_view f, Order o = Order::Ascending) : field(f), order(o) {}
    std::string_view field;
    Order order;
};

constexpr KeyPart descending(std::string_view field) {
    return KeyPart(field, Order::Descending);
}

// Key attributes, combined with |.
namespace Key {
inline constexpr unsigned Duplicates = 0x00;
inline constexpr unsigned Unique = 0x01;
inline constexpr unsigned Primary = 0x02 | Unique;
inline constexpr unsigned NoCase = 0x04;       // text components compare without regard to case
inline constexpr unsigned ExcludeEmpty = 0x08; // rows whose components are all blank or zero are not in the key
inline constexpr unsigned AutoNumber = 0x10;   // the last component is numbered (within the leading ones)
inline constexpr unsigned Standard = NoCase | ExcludeEmpty;
} // namespace Key

struct KeyDecl {
    static constexpr std::size_t MaxParts = 8;

    constexpr KeyDecl(std::string_view keyName, std::string_view keyDescription,
                      std::initializer_list<KeyPart> keyParts, unsigned keyFlags)
        : name(keyName), description(keyDescription), flags(keyFlags) {
        if (keyParts.size() == 0 || keyParts.size() > MaxParts)
            throw "a key has one to eight components";
        for (const KeyPart& part : keyParts)
            parts[count++] = part;
    }

    constexpr std::span<const KeyPart> components() const { return {parts.data(), count}; }
    constexpr bool unique() const { return flags & Key::Unique; }
    constexpr bool primary() const { return (flags & Key::Primary) == Key::Primary; }
    constexpr bool noCase() const { return flags & Key::NoCase; }
    constexpr bool excludeEmpty() const { return flags & Key::ExcludeEmpty; }
    constexpr bool autoNumber() const { return flags & Key::AutoNumber; }

    std::string_view name;
    std::string_view description;
    std::array<KeyPart, MaxParts> parts{KeyPart(""), KeyPart(""), KeyPart(""), KeyPart(""),
                                        KeyPart(""), KeyPart(""), KeyPart(""), KeyPart("")};
    std::size_t count = 0;
    unsigned flags;
};

struct MemoDecl {
    std::string_view name; // without the prefix
    std::size_t size;      // largest size in bytes
};

struct FileDeclaration {
    std::string_view label{};
    std::string_view prefix{}; // "SCH" for SCH:Date
    Driver driver = Driver::Sqlite;
    // "Container\!Table" names a table of a container file (".TPS" added when the container has no extension); a
    // name without "\!" is a file of its own. Text drivers take the name as the file's name.
    std::string_view physicalName{};
    std::string_view ownerPassword{}; // empty: the file is kept in clear
    std::size_t recordSize = 0;
    std::span<const FieldDecl> fields{};
    std::span<const GroupDecl> groups{};
    std::span<const KeyDecl> keys{};
    std::span<const MemoDecl> memos{};
    int version = 0;

    // Lookups by name, with or without the prefix, without regard to case; -1 when there is none.
    int fieldIndex(std::string_view name) const;
    int keyIndex(std::string_view name) const;
    int memoIndex(std::string_view name) const;
    int groupIndex(std::string_view name) const;
    // The groups (indexes into groups) a field belongs to.
    std::vector<std::size_t> groupsOf(std::size_t field) const;
    std::string fullName(std::string_view name) const;      // "SCH:Date"
    std::string_view bareName(std::string_view name) const; // "Date"
    // The component's field index within fields (checked by checkDeclaration, so always found).
    std::size_t partField(const KeyPart& part) const;
};

// The column a field or memo is stored under: its name with ':' made '_'.
std::string columnName(std::string_view name);

constexpr bool isText(FieldType type) {
    return type == FieldType::String || type == FieldType::CString;
}

constexpr std::size_t sizeOf(FieldType type) {
    switch (type) {
    case FieldType::Byte:
        return 1;
    case FieldType::Short:
    case FieldType::UShort:
        return 2;
    case FieldType::Long:
    case FieldType::ULong:
        return 4;
    default:
        return 0; // text: any width
    }
}

namespace detail {

constexpr bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'a' && a[i] <= 'z' ? char(a[i] - 32) : a[i];
        char y = b[i] >= 'a' && b[i] <= 'z' ? char(b[i] - 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// The C++ member type each declared type must have.
template <class Member> consteval FieldDecl makeField(std::string_view name, FieldType type, std::size_t offset) {
    using M = std::remove_cv_t<Member>;
    bool ok = false;
    switch (type) {
    case FieldType::Byte:
        ok = std::is_same_v<M, std::uint8_t>;
        break;
    case FieldType::Short:
        ok = std::is_same_v<M, std::int16_t>;
        break;
    case FieldType::UShort:
        ok = std::is_same_v<M, std::uint16_t>;
        break;
    case FieldType::Long:
        ok = std::is_same_v<M, std::int32_t>;
        break;
    case FieldType::ULong:
        ok = std::is_same_v<M, std::uint32_t>;
        break;
    case FieldType::String:
    case FieldType::CString:
        ok = std::is_array_v<M> && std::is_same_v<std::remove_extent_t<M>, char>;
        break;
    }
    if (!ok)
        throw "the member's C++ type does not match the declared field type";
    return FieldDecl{name, type, offset, sizeof(M)};
}

} // namespace detail

// Compile-time proof that a declaration is complete and consistent (use in static_assert).
constexpr bool checkDeclaration(const FileDeclaration& decl) {
    std::size_t next = 0;
    for (const FieldDecl& field : decl.fields) {
        if (field.offset != next)
            throw "fields must follow each other in record order without gaps or overlaps";
        if (field.size == 0 || (sizeOf(field.type) != 0 && sizeOf(field.type) != field.size))
            throw "a field's size does not fit its type";
        if (field.type == FieldType::CString && field.size < 2)
            throw "a CSTRING needs room for a character and its NUL";
        next += field.size;
    }
    if (next != decl.recordSize)
        throw "the fields do not cover the record";
    for (std::size_t i = 0; i < decl.fields.size(); ++i)
        for (std::size_t j = i + 1; j < decl.fields.size(); ++j)
            if (detail::sameName(decl.fields[i].name, decl.fields[j].name))
                throw "two fields share a name";
    for (const GroupDecl& group : decl.groups) {
        bool starts = false, ends = false;
        for (const FieldDecl& field : decl.fields) {
            starts = starts || field.offset == group.offset;
            ends = ends || field.offset + field.size == group.offset + group.size;
        }
        if (!starts || !ends || group.size == 0)
            throw "a group must span whole fields";
    }
    for (const KeyDecl& key : decl.keys) {
        for (const KeyPart& part : key.components()) {
            bool found = false;
            for (const FieldDecl& field : decl.fields)
                found = found || detail::sameName(field.name, part.field);
            if (!found)
                throw "a key component names no field";
        }
        if (key.autoNumber()) {
            const KeyPart& last = key.components().back();
            for (const FieldDecl& field : decl.fields)
                if (detail::sameName(field.name, last.field) && isText(field.type))
                    throw "an auto-numbered component must be a number";
        }
        if (decl.driver != Driver::Sqlite)
            throw "only the container driver keeps keys";
    }
    for (const MemoDecl& memo : decl.memos)
        if (memo.size == 0)
            throw "a memo needs a size";
    if (decl.driver == Driver::Ascii && !decl.memos.empty())
        throw "the ASCII driver keeps no memos";
    return true;
}

} // namespace runtime

// A field of Record: RT_FIELD(SCHEDULE, Date, Long). The member may sit in an anonymous union or struct.
#define RT_FIELD(Record, member, type)                                                                                 \
    ::runtime::detail::makeField<decltype(static_cast<Record*>(nullptr)->member)>(#member, ::runtime::FieldType::type, \
                                                                                  offsetof(Record, member))
// A field whose name is not a C++ name: RT_NAMED_FIELD(MESSAGES, Mail_Server, "Mail:Server", String).
#define RT_NAMED_FIELD(Record, member, name, type)                                                                     \
    ::runtime::detail::makeField<decltype(static_cast<Record*>(nullptr)->member)>(name, ::runtime::FieldType::type,    \
                                                                                  offsetof(Record, member))
// A group: a member whose bytes are those of the fields it spans.
#define RT_GROUP(Record, member)                                                                                       \
    ::runtime::GroupDecl {                                                                                             \
#member, offsetof(Record, member), sizeof(static_cast <Record*>(nullptr)->member)                              \
    }
