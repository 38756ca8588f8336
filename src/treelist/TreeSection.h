#pragma once
// A section of a tree: one source of rows (a data file, a view, a queue) or a row of its own (a header or footer),
// linked to a parent section. The base loads nothing; the kinds replace how rows are read and found again, and a
// user of the tree derives from a kind to fill the display row (TakeFormat), add sort values (LoadSortFields) or
// reorder a read (TakeQueue).

#include "ui/ListRow.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {
class DataFile;
class RelationManager;
} // namespace runtime

namespace treelist {

class UltraTreeClass;
class ViewManager;

enum class SectionType : std::uint8_t { Tree = 0, File = 1, View = 2, Queue = 3, Header = 4, Footer = 5 };

// One record of a read, in reading order: its ordinal, the order it was read in and its position, then whatever
// LoadSortFields adds for TakeQueue to sort by.
struct LoadRow {
    int Ordinal = 0;
    int Order = 0;
    std::string Position;
    std::vector<ui::ListValue> Sort;
};

// Answers of a read: a record to keep, one to skip, the end.
inline constexpr int LoadKeep = 0;
inline constexpr int LoadSkip = 4;
inline constexpr int LoadEnd = 5;
// LoadSection's flags: test whether there is a record; read in the recursion order.
inline constexpr int TestMode = 1;
inline constexpr int RecursiveRead = 2;

class TreeSection {
public:
    TreeSection() = default;
    virtual ~TreeSection() = default;
    TreeSection(const TreeSection&) = delete;
    TreeSection& operator=(const TreeSection&) = delete;

    // Hooks for a user of the tree.
    virtual void TakeUpdate(int /*request*/) {}
    // The node in the tree's row buffer has been placed (level) with its children loaded, present but not loaded,
    // or absent: fill its display fields, icons and colours from the record.
    virtual void TakeFormat(int /*level*/, bool /*loaded*/, bool /*contracted*/, bool /*childless*/) {}
    virtual void LoadSortFields(LoadRow& /*row*/) {}
    virtual void TakeQueue(std::vector<LoadRow>& /*rows*/) {}

    // Loads the section's rows at a level; answers 0 (loaded, or in test mode: there is one), 4 (none) or an
    // error status.
    virtual int LoadSection(int level, int flags);
    virtual void Init() {}
    virtual void Kill() {}
    // Reading: the next record (LoadKeep, LoadSkip, LoadEnd or an error), its position, the start of a read, a
    // record fetched again by its position (0 when found), and a node's record brought back with its parents'.
    virtual int P_Next() { return LoadEnd; }
    virtual std::string P_Position() { return {}; }
    virtual void P_Reset(bool /*recursive*/) {}
    virtual int P_TryReget(std::string_view /*position*/, bool /*watch*/) { return 0; }
    virtual void P_SyncTreeSection(int /*row*/, int /*flag*/) {}

    // The file behind the section (none for queues, headers and footers), and the files whose buffers a recursive
    // read saves (a view's files, then the alias).
    virtual runtime::DataFile* File() const { return nullptr; }
    virtual std::vector<runtime::DataFile*> Files() const { return {}; }
    // The name of the section's file in load errors.
    virtual std::string FileName() const { return {}; }

    // Display helpers on the tree's row buffer.
    void FormatIcon(int field, std::int64_t value);
    void FormatIcon(int field, std::string_view iconFile, bool flag);
    void FormatColors(int field, int set);
    void FormatColors(int field, int foreground, int background, int selectedForeground, int selectedBackground);
    void FormatDisplay(int field, const ui::ListValue& value, bool asText);
    void AddIcon(int field, std::string_view iconFile, std::int64_t value);
    void AddColorSet(int field, int set, int foreground, int background, int selectedForeground,
                     int selectedBackground);
    void AddUpdate(int procedure, bool allowInsert, bool allowChange, bool allowDelete);

    bool ExcludeChildless = false;
    bool AllowInsert = false;
    bool AllowChange = false;
    bool AllowDelete = false;
    bool AllowSelect = false;
    bool AssumeChildren = false;
    int SectionID = 0;
    TreeSection* MyParent = nullptr;
    TreeSection* MyHeader = nullptr;
    UltraTreeClass* TM = nullptr;
    ViewManager* VM = nullptr;
    int ViewOrder = 0;
    int RecurOrder = 0;
    SectionType MyType = SectionType::Tree;
    bool HasHeader = false;
    bool HasFooter = false;
    int Order = 0;
    int NodeOffset = 0;
    bool ShowProgress = false;
    int Update = 0; // the update procedure

    // Colour sets and icons of the section's fields.
    struct ColourSet {
        int F, C, FN, BN, FS, BS;
    };
    struct IconRow {
        int F;
        std::int64_t C;
        int I;
    };
    std::vector<ColourSet> CQ;
    std::vector<IconRow> IQ;
    // The records of the read in progress.
    std::vector<LoadRow> LQ;
    // Records read since the section was made (every P_Next that reached a record), for checks that a level is
    // read only when it is opened.
    std::uint64_t Reads = 0;

protected:
    // Brings the record of the row's parent node back (with its own parents).
    void SyncParent(int row);
    // The shared loop of file and view sections.
    int LoadRecords(int level, int flags);
};

} // namespace treelist
