#pragma once
// A section over a queue in memory: its rows (in the tree queue's layout) are moved into the tree when the section
// loads, and the source queue is emptied.

#include "treelist/TreeSection.h"

namespace treelist {

class QueueSection : public TreeSection {
public:
    QueueSection() { MyType = SectionType::Queue; }

    int LoadSection(int level, int flags) override;
    void Kill() override { MyQ = nullptr; }

    std::vector<ui::ListRow>* MyQ = nullptr;
    int QPtr = 0;
};

} // namespace treelist
