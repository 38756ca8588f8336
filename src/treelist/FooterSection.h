#pragma once
// A footer row below a section's rows: one row each time the section loads, holding no record; TakeFormat fills
// its display fields.

#include "treelist/TreeSection.h"

namespace treelist {

class FooterSection : public TreeSection {
public:
    FooterSection() { MyType = SectionType::Footer; }

    int LoadSection(int level, int flags) override;
    void P_SyncTreeSection(int row, int flag) override;
};

} // namespace treelist
