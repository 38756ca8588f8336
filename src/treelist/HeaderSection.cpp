/*
 * Builds a header row from its row queue, inserts it above rows already loaded, then formats it in
 * place. It carries the parent row's position, or "0" for a recursive read or without a parent. A
 * nonzero flags value also passes the row to EnterRegister.
 */
#include "treelist/HeaderSection.h"

#include "treelist/UltraTreeClass.h"

namespace treelist {

int HeaderSection::LoadSection(int level, int flags) {
    const UltraTreeClass::XQRow at = TM->TopXQ();
    const std::string position =
        flags == RecursiveRead || at.ParentPointer == 0 ? std::string("0") : TM->GetPosition(at.ParentPointer);
    ui::ListRow& buffer = TM->Buffer();
    buffer = {};
    if (HG && !HG->empty()) {
        const ui::ListRow* chosen = &HG->back();
        for (const ui::ListRow& row : *HG)
            if (TM->SectionIDOf(row) == SectionID) {
                chosen = &row;
                break;
            }
        buffer = *chosen;
    }
    // Rows below it are in the queue (or there are none): the header stands open.
    TM->SetNode(*this, level, position, 0);
    // The index goes back to just before the insert pointer, so the header lands ahead of its
    // children: pointer 5 gives index 4.
    TM->LoadIndex() = at.InsertPointer - 1;
    TM->InsertBuffer();
    const int row = TM->LoadIndex();
    TakeFormat(level, flags != 0, false, flags == 0);
    TM->PutBuffer(row);
    if (flags != 0)
        TM->EnterRegister(row);
    return LoadKeep;
}

void HeaderSection::P_SyncTreeSection(int row, int) {
    SyncParent(row);
}

} // namespace treelist
