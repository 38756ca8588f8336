#pragma once
// A section over a data file, read through its relation manager by a key (or in record order): below a parent it
// reads the records whose linking fields equal the parent record's, from the first of them in the key.

#include "treelist/FieldPairsClass.h"
#include "treelist/TreeSection.h"

namespace runtime {
class RelationManager;
}

namespace treelist {

class FileSection : public TreeSection {
public:
    FileSection() { MyType = SectionType::File; }

    // Whether a record is left out (true skips it); the base keeps every record.
    virtual bool TakeFilter() { return false; }

    int LoadSection(int level, int flags) override { return LoadRecords(level, flags); }
    void Kill() override;
    int P_Next() override;
    std::string P_Position() override;
    void P_Reset(bool recursive) override;
    int P_TryReget(std::string_view position, bool watch) override;
    void P_SyncTreeSection(int row, int flag) override;
    runtime::DataFile* File() const override;
    std::vector<runtime::DataFile*> Files() const override;
    std::string FileName() const override;

    runtime::RelationManager* RM = nullptr;
    int Key = -1;
    // The linking fields (own fields left, the parent's right), set by the tree's AddLink.
    FieldPairsClass* Links = nullptr;

private:
    bool started_ = false;
};

} // namespace treelist
