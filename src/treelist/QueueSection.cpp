/*
 * Moves queued rows into the tree one at a time, offering each to TakeChildren, then empties the
 * source. Positions extend the parent's: under "12" the rows become "12.1" and "12.2". An unset or
 * empty queue gives LoadSkip, in test mode too.
 */
#include "treelist/QueueSection.h"

#include "treelist/UltraTreeClass.h"

namespace treelist {

int QueueSection::LoadSection(int level, int flags) {
    if (!MyQ || MyQ->empty())
        return LoadSkip;
    // A test only asks whether there is anything; the rows stay for the load.
    if (flags & TestMode)
        return LoadKeep;
    const int parent = TM->TopXQ().ParentPointer;
    const std::string base = parent > 0 ? TM->GetPosition(parent) : std::string("0");
    int ordinal = 0;
    for (const ui::ListRow& row : *MyQ) {
        ui::ListRow& buffer = TM->Buffer();
        buffer = row;
        // The sign is read before SetNode sets the new level, so a closed row stays closed.
        const bool closed = TM->BufferLevel() < 0;
        TM->SetNode(*this, closed ? -level : level, base + "." + std::to_string(++ordinal), 0);
        TM->InsertBuffer();
        if (TM->TakeChildren(TM->LoadIndex(), false) == LoadSkip)
            --TM->LoadIndex();
    }
    MyQ->clear();
    return LoadKeep;
}

} // namespace treelist
