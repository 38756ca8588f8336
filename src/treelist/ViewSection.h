#pragma once
// A section over a view: rows read through a view manager in its section order (or, below itself through a
// recursive link, in the recursion order). Each node remembers where every file of the view stood (its position
// set), so that a node is known again after a refresh by equal positions.

#include "treelist/FieldPairsClass.h"
#include "treelist/TreeSection.h"

namespace runtime {
class FileManager;
class RelationManager;
} // namespace runtime

namespace treelist {

class ViewSection : public TreeSection {
public:
    ViewSection() { MyType = SectionType::View; }

    // Binds a file manager to the matching file of the view; its position is kept by its primary key.
    void AddViewFile(runtime::FileManager& manager);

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

    // Where each file of the view stands now.
    std::vector<std::string> PositionSet() const;

    runtime::RelationManager* RM = nullptr;
    // The alias whose buffer a recursive read saves besides the view's files (null: none).
    runtime::DataFile* Alias = nullptr;
    FieldPairsClass* Links = nullptr;
    FieldPairsClass* SetupRecur = nullptr;

    struct ViewFile {
        runtime::FileManager* FM;
        int K; // the key that identifies a record (-1: none)
        runtime::DataFile* F;
        bool IsKey;
    };
    std::vector<ViewFile> VFQ;
};

} // namespace treelist
