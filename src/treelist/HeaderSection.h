#pragma once
// A header row above a section's rows: one row each time the section loads, taken from the header's row queue
// (the first row whose section column names the header, else the last row), holding no record.

#include "treelist/TreeSection.h"

namespace treelist {

class HeaderSection : public TreeSection {
public:
    HeaderSection() { MyType = SectionType::Header; }

    // flags: 1 children were loaded below it, 2 a root header (above a root section's rows).
    int LoadSection(int level, int flags) override;
    void P_Reset(bool) override {}
    void P_SyncTreeSection(int row, int flag) override;

    bool Recur = false; // also placed above children loaded through a recursive link
    std::vector<ui::ListRow>* HG = nullptr;
};

} // namespace treelist
