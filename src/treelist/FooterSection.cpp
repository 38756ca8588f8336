/*
 * Adds one display row at the tree's load position, formats it and writes it back. Its position
 * text is the parent row's, or "0" without a parent. Having no record, it syncs through the row
 * directly above.
 */
#include "treelist/FooterSection.h"

#include "treelist/UltraTreeClass.h"

namespace treelist {

int FooterSection::LoadSection(int level, int) {
    const UltraTreeClass::XQRow at = TM->TopXQ();
    const std::string position = at.ParentPointer == 0 ? std::string("0") : TM->GetPosition(at.ParentPointer);
    TM->Buffer() = {};
    TM->SetNode(*this, level, position, 0);
    TM->InsertBuffer();
    const int row = TM->LoadIndex();
    TakeFormat(level, false, false, true);
    TM->PutBuffer(row);
    return LoadKeep;
}

void FooterSection::P_SyncTreeSection(int row, int) {
    // The node above the footer, with its parents.
    if (row > 1)
        if (TreeSection* above = TM->SectionOf(row - 1))
            above->P_SyncTreeSection(row - 1, 0);
}

} // namespace treelist
