/*
 * Describes test tables and files twice over: packed structs give the bytes of a record, and
 * constexpr tables of fields, keys, groups and memos tell the runtime how to read those bytes. A
 * FileDeclaration ties the two together for each struct, and a static_assert runs checkDeclaration
 * on it, so a rejected declaration stops the build before a test can run. Tests pass a declaration
 * and a record buffer to a file object, then fill or read the buffer through the struct. Field
 * names appear as strings in the key lists, so renaming a member means changing its keys too.
 */
#pragma once
// A small dictionary for the storage tests: groups, items with every key attribute, steps numbered within their
// item, and notes linked to items; plus a text log and a comma-separated file.

#include "runtime/FileDeclaration.h"

#include "runtime/ErrorCode.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

namespace runtime {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// ErrorCode. A failed comparison then shows the number and its text.
inline void PrintTo(ErrorCode code, std::ostream* out) {
    *out << static_cast<int>(code) << " " << errorText(code);
}
} // namespace runtime

namespace storagetest {

#pragma pack(push, 1)
struct GROUPS {
    char Name[20];
};

// Packing leaves no padding: 4 + 20 + 20 + 8 + 1 + 16 = 69 bytes, where the usual alignment would
// round the size up to 72. Packed integers may lie unaligned, so read them by value rather than
// binding a reference to them.
struct ITEMS {
    std::int32_t ID;
    char Name[20];
    char Group[20];
    // When shares its eight bytes with Date and Time: writing Date changes the first four, writing
    // Time the last four.
    union {
        struct {
            std::int32_t Date;
            std::int32_t Time;
        };
        unsigned char When[8];
    };
    std::uint8_t Flag;
    // The terminating zero takes one of the 16 bytes, which leaves 15 for text.
    char Note[16]; // CSTRING
};

struct STEPS {
    std::int32_t ItemID;
    std::int32_t Seq;
    char Action[20];
};

struct NOTES {
    std::int32_t ItemID;
    char Text[30];
};

struct LOG {
    char Stamp[10];
    char Label[12];
    char Data[40];
};

struct CSV {
    char Type[20];
    std::int32_t Count;
    char Value[60];
};
#pragma pack(pop)

namespace Key = runtime::Key;

inline constexpr runtime::FieldDecl groupFields[] = {RT_FIELD(GROUPS, Name, String)};
inline constexpr runtime::KeyDecl groupKeys[] = {{"KeyName", "Name", {"Name"}, Key::Primary | Key::Standard}};
// C++20 wants the designators in the member order of FileDeclaration; members left out keep their
// defaults, as the driver does here.
inline constexpr runtime::FileDeclaration Groups{.label = "GROUPS",
                                                 .prefix = "GRP",
                                                 .physicalName = "Test\\!Groups",
                                                 .ownerPassword = "pw1",
                                                 .recordSize = sizeof(GROUPS),
                                                 .fields = groupFields,
                                                 .keys = groupKeys,
                                                 .version = 1};
static_assert(runtime::checkDeclaration(Groups));

inline constexpr runtime::FieldDecl itemFields[] = {RT_FIELD(ITEMS, ID, Long),      RT_FIELD(ITEMS, Name, String),
                                                    RT_FIELD(ITEMS, Group, String), RT_FIELD(ITEMS, Date, Long),
                                                    RT_FIELD(ITEMS, Time, Long),    RT_FIELD(ITEMS, Flag, Byte),
                                                    RT_FIELD(ITEMS, Note, CString)};
// A group and not a field, because its bytes already belong to Date and Time in itemFields.
inline constexpr runtime::GroupDecl itemGroups[] = {RT_GROUP(ITEMS, When)};
// The order matters, since ItemKey numbers these entries by position. KeyNewest sorts both parts
// downwards: Date 12 comes before 11, and within Date 10, Time 7 comes before Time 5.
inline constexpr runtime::KeyDecl itemKeys[] = {
    {"KeyID", "By ID", {"ID"}, Key::Primary | Key::AutoNumber | Key::Standard},
    {"KeyName", "Name", {"Name"}, Key::Standard},
    {"KeyNameExact", "Name as typed", {"Name"}, Key::Duplicates},
    {"KeyGroup", "Group", {"Group", "Name"}, Key::Standard},
    {"KeyNewest", "Newest first", {runtime::descending("Date"), runtime::descending("Time")}, Key::NoCase},
    {"KeyNote", "Note", {"Note"}, Key::Unique | Key::Standard}};
// The memo has no member in ITEMS, so recordSize does not count it.
inline constexpr runtime::MemoDecl itemMemos[] = {{"Notes", 50}};
inline constexpr runtime::FileDeclaration Items{.label = "ITEMS",
                                                .prefix = "ITM",
                                                .physicalName = "Test\\!Items",
                                                .ownerPassword = "pw1",
                                                .recordSize = sizeof(ITEMS),
                                                .fields = itemFields,
                                                .groups = itemGroups,
                                                .keys = itemKeys,
                                                .memos = itemMemos,
                                                .version = 2};
static_assert(runtime::checkDeclaration(Items));

// Each value is an index into itemKeys, from ItemByID = 0 to ItemByNote = 5. A key inserted or
// moved there needs the same change here.
enum ItemKey { ItemByID, ItemByName, ItemByNameExact, ItemByGroup, ItemNewest, ItemByNote };

inline constexpr runtime::FieldDecl stepFields[] = {RT_FIELD(STEPS, ItemID, Long), RT_FIELD(STEPS, Seq, Long),
                                                    RT_FIELD(STEPS, Action, String)};
// ItemID leads, so the steps of one item lie together in Seq order, and Seq 1 can occur under item
// 1 and again under item 2.
inline constexpr runtime::KeyDecl stepKeys[] = {
    {"KeyID", "Sequence", {"ItemID", "Seq"}, Key::Primary | Key::AutoNumber | Key::Standard}};
inline constexpr runtime::FileDeclaration Steps{.label = "STEPS",
                                                .prefix = "STP",
                                                .physicalName = "Test\\!Steps",
                                                .ownerPassword = "pw1",
                                                .recordSize = sizeof(STEPS),
                                                .fields = stepFields,
                                                .keys = stepKeys,
                                                .version = 1};
static_assert(runtime::checkDeclaration(Steps));

inline constexpr runtime::FieldDecl noteFields[] = {RT_FIELD(NOTES, ItemID, Long), RT_FIELD(NOTES, Text, String)};
inline constexpr runtime::KeyDecl noteKeys[] = {{"KeyItem", "Item", {"ItemID"}, Key::Standard}};
// Declared without an owner password, and its one key is not primary, unlike those of the three
// tables above.
inline constexpr runtime::FileDeclaration Notes{.label = "NOTES",
                                                .prefix = "NTE",
                                                .physicalName = "Test\\!Notes",
                                                .recordSize = sizeof(NOTES),
                                                .fields = noteFields,
                                                .keys = noteKeys,
                                                .version = 1};
static_assert(runtime::checkDeclaration(Notes));

inline constexpr runtime::FieldDecl logFields[] = {RT_FIELD(LOG, Stamp, String), RT_FIELD(LOG, Label, String),
                                                   RT_FIELD(LOG, Data, String)};
// A plain file name with no table part and no keys, so tableIn does not apply to it.
inline constexpr runtime::FileDeclaration Log{.label = "LOG",
                                              .prefix = "LOG",
                                              .driver = runtime::Driver::Ascii,
                                              .physicalName = "Test.LOG",
                                              .recordSize = sizeof(LOG),
                                              .fields = logFields};
static_assert(runtime::checkDeclaration(Log));

// Count is a 32-bit integer in the record, between two text fields, although the file itself holds
// text.
inline constexpr runtime::FieldDecl csvFields[] = {RT_FIELD(CSV, Type, String), RT_FIELD(CSV, Count, Long),
                                                   RT_FIELD(CSV, Value, String)};
inline constexpr runtime::FileDeclaration Csv{.label = "CSV",
                                              .prefix = "CSV",
                                              .driver = runtime::Driver::Basic,
                                              .physicalName = "Export.txt",
                                              .recordSize = sizeof(CSV),
                                              .fields = csvFields};
static_assert(runtime::checkDeclaration(Csv));

// The physical name of a declared table inside the container Test.TPS of a folder.
inline std::string tableIn(const std::filesystem::path& folder, const runtime::FileDeclaration& decl) {
    // The name must contain a backslash; without one the second substr throws std::out_of_range.
    // Only the part before it is joined as a path, and the rest is appended unchanged: for folder
    // /tmp/x, Test\!Items gives /tmp/x/Test\!Items, with no extension added here.
    std::string name(decl.physicalName);
    return (folder / name.substr(0, name.find('\\'))).string() + name.substr(name.find('\\'));
}

} // namespace storagetest
