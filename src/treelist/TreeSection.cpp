/*
 * Reads a section's records into a queue, hands them to the tree as nodes, and formats fields in
 * the tree's row buffer. LoadRecords drives the virtual reading hooks that each kind of section
 * supplies, and adds nodes after the whole read has ended without an error. The formatting helpers
 * look up icons and colours registered earlier with AddIcon and AddColorSet. Nearly all of it goes
 * through TM, which must be set before loading or formatting.
 */
#include "treelist/TreeSection.h"

#include "runtime/DataFile.h"
#include "runtime/Picture.h"
#include "treelist/FooterSection.h"
#include "treelist/UltraTreeClass.h"

#include <algorithm>

namespace treelist {

int TreeSection::LoadSection(int, int) {
    return LoadKeep;
}

// In test mode the first kept record ends the read with LoadKeep, and reaching the end first gives
// LoadSkip; no nodes are added either way. A normal read gathers all its records before TakeQueue
// may sort or thin them out.
int TreeSection::LoadRecords(int level, int flags) {
    const bool test = flags & TestMode;
    Order = (flags & RecursiveRead) ? RecurOrder : ViewOrder;
    P_Reset(flags & RecursiveRead);
    LQ.clear();
    // A root section shows how far its read has come.
    const bool progress = ShowProgress && !test && File();
    // At least 1, so an empty file cannot cause a division by zero below.
    std::int64_t total = progress ? std::max<std::int64_t>(File()->records(), 1) : 1;
    if (progress)
        TM->Host().ShowProgress(true);
    int answer = LoadKeep;
    int ordinal = 0;
    for (;;) {
        const int read = P_Next();
        if (read == LoadKeep) {
            // The position and sort values are taken at once, while the record just read is still
            // the current one.
            LoadRow row{++ordinal, Order, P_Position(), {}};
            LoadSortFields(row);
            LQ.push_back(std::move(row));
            if (test)
                break;
            if (progress && ordinal % 256 == 0) {
                // With 1000 records, row 512 shows 51 percent. The cap holds the bar at 100 if the
                // read yields more rows than the file's count.
                TM->Host().SetProgress(int(std::min<std::int64_t>(100, ordinal * 100 / total)));
                TM->Host().Yield();
            }
            continue;
        }
        if (read == LoadSkip)
            continue;
        if (read == LoadEnd) {
            if (test)
                answer = LoadSkip;
            else if (!LQ.empty())
                TakeQueue(LQ);
        } else {
            answer = read;
        }
        break;
    }
    // Done before the returns below, so the bar also goes away after an error. Clearing
    // ShowProgress makes it a single showing until it is set again.
    if (progress) {
        TM->Host().SetProgress(100);
        TM->Host().ShowProgress(false);
        ShowProgress = false;
    }
    if (test) {
        LQ.clear();
        return answer;
    }
    if (answer != LoadKeep)
        return answer;
    // Tested after TakeQueue, which may have removed every row.
    if (LQ.empty())
        return LoadSkip;
    TM->AddNodes(*this, level);
    if (HasFooter) {
        // The footer loads as the tree's current section, after the rows it follows; then this
        // section is made current again. FtrMgr must point to a TreeSection, as the cast is
        // unchecked.
        UltraTreeClass::SetRow& own = TM->SetQ(SectionID);
        TM->SetCurrent(own.Footer);
        static_cast<TreeSection*>(own.FtrMgr)->LoadSection(level, 0);
        TM->SetCurrent(SectionID);
    }
    return LoadKeep;
}

void TreeSection::SyncParent(int row) {
    if (int parent = TM->ParentRow(row); parent > 0)
        if (TreeSection* above = TM->SectionOf(parent))
            above->P_SyncTreeSection(parent, 0);
}

// The first entry matching field and value wins, so a duplicate added later has no effect. Without
// a match the icon field keeps what it had.
void TreeSection::FormatIcon(int field, std::int64_t value) {
    const ui::ListColumn* column = TM->ColumnOfField(field);
    if (!column || !column->icon)
        return;
    for (const IconRow& icon : IQ)
        if (icon.F == field && icon.C == value) {
            TM->Buffer().setField(column->iconField(), ui::ListValue::Number(icon.I));
            return;
        }
}

void TreeSection::FormatIcon(int field, std::string_view iconFile, bool) {
    const ui::ListColumn* column = TM->ColumnOfField(field);
    // Four colour values follow the field in a coloured column, pushing the icon behind them: for
    // field 3 it goes to 8, otherwise to 4.
    const int at = column && column->colours ? field + 5 : field + 1;
    TM->Buffer().setField(at, ui::ListValue::Number(TM->IconNumber(iconFile, true)));
}

void TreeSection::FormatColors(int field, int set) {
    const ui::ListColumn* column = TM->ColumnOfField(field);
    if (!column || !column->colours)
        return;
    const ColourSet* found = nullptr;
    for (const ColourSet& colours : CQ)
        if (colours.F == field && colours.C == set) {
            found = &colours;
            break;
        }
    // Sets registered under field 0 serve as defaults: if field 3 has no set 2 of its own, set 2
    // of field 0 is used. With neither, the colours stay unchanged.
    if (!found)
        for (const ColourSet& colours : CQ)
            if (colours.F == 0 && colours.C == set) {
                found = &colours;
                break;
            }
    if (found)
        FormatColors(field, found->FN, found->BN, found->FS, found->BS);
}

void TreeSection::FormatColors(int field, int foreground, int background, int selectedForeground,
                               int selectedBackground) {
    const ui::ListColumn* column = TM->ColumnOfField(field);
    if (!column || !column->colours)
        return;
    ui::ListRow& buffer = TM->Buffer();
    buffer.setField(field + 1, ui::ListValue::Number(foreground));
    buffer.setField(field + 2, ui::ListValue::Number(background));
    buffer.setField(field + 3, ui::ListValue::Number(selectedForeground));
    buffer.setField(field + 4, ui::ListValue::Number(selectedBackground));
}

// An unknown field number is treated as a programming error and halts. With a picture the buffer
// receives formatted text; with asText or no picture it receives the value itself.
void TreeSection::FormatDisplay(int field, const ui::ListValue& value, bool asText) {
    const ui::ListColumn* column = TM->ColumnOfField(field);
    if (!column) {
        TM->Host().Halt(FieldNumberError);
        return;
    }
    if (asText || column->picture.empty()) {
        TM->Buffer().setField(field, value);
        return;
    }
    TM->Buffer().setField(field, ui::ListValue::Text(value.show(column->picture)));
}

void TreeSection::AddIcon(int field, std::string_view iconFile, std::int64_t value) {
    const int number = TM->IconNumber(iconFile, true);
    IQ.push_back(IconRow{field, value, number});
}

void TreeSection::AddColorSet(int field, int set, int foreground, int background, int selectedForeground,
                              int selectedBackground) {
    const ColourSet colours{field, set, foreground, background, selectedForeground, selectedBackground};
    // Replacing keeps one entry per field and set, so registering set 2 of field 3 again changes
    // its colours.
    for (ColourSet& existing : CQ)
        if (existing.F == field && existing.C == set) {
            existing = colours;
            return;
        }
    CQ.push_back(colours);
}

void TreeSection::AddUpdate(int procedure, bool allowInsert, bool allowChange, bool allowDelete) {
    Update = procedure;
    AllowInsert = allowInsert;
    AllowChange = allowChange;
    AllowDelete = allowDelete;
    // The tree's own record of the section is updated only once the section has a tree and a
    // number; before that the procedure is just kept here.
    if (TM && SectionID > 0)
        TM->SetQ(SectionID).Update = procedure;
}

} // namespace treelist
