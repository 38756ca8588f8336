#pragma once
// The class library's relation manager: a file manager with the relations of its file. Opening it opens the
// related files too (each once, whatever cycles the relations make). Delete removes the current row with what its
// children's delete modes ask (cascade, clear, restrict), and Update writes the buffer back carrying changed
// linking fields into the children by their update modes; both run in one transaction over the files they touch,
// so either everything happens or nothing does. Delete leaves its progress in a trace (DEBUG.INI).

#include "runtime/FileManager.h"

#include <functional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace runtime {

class Transaction;

enum class RelationMode { None = 0, Clear = 1, Restrict = 2, Cascade = 3 };

// Where Delete writes its progress: the section, key and value of an INI file.
class DeleteTrace {
public:
    virtual ~DeleteTrace() = default;
    virtual void write(std::string_view section, std::string_view key, std::string_view value) = 0;
};

class RelationManager {
public:
    // Linking fields: (parent field, child field) by name.
    using Links = std::vector<std::pair<std::string_view, std::string_view>>;

    RelationManager() = default;
    virtual ~RelationManager() = default;
    RelationManager(const RelationManager&) = delete;
    RelationManager& operator=(const RelationManager&) = delete;

    void Init(FileManager& me, bool useLogout = true);
    void Kill();
    FileManager& Me() const { return *me_; }
    bool UseLogout = true;
    int LockWaitSeconds = 2; // how long Delete and Update wait for other writers

    // A child relation: the child's key whose leading components are the child's linking fields.
    void AddRelation(RelationManager& child, int childKey, const Links& links, RelationMode update,
                     RelationMode remove);
    // A parent relation: opening this file opens the parent's file too.
    void AddParent(RelationManager& parent);

    int Open();
    int Close();
    // The managers of this file and of every file related to it, in the order Open opens them.
    std::vector<FileManager*> Managers();
    void SetQuickScan(bool on);
    int CancelAutoInc() { return me_->CancelAutoInc(); }

    // Deletes the current row (the one in the buffer, as last read) with its dependants; with query set the user
    // confirms first. Level::Benign when deleted, Level::Notify (or a child's result) when not.
    int Delete(bool query = true);
    // Writes the buffer over its row, applying the children's update modes where linking fields changed.
    int Update();

    // The trace of every Delete (none when null).
    static void SetTrace(DeleteTrace* trace);

    // A relation of this file: to a child (with its key, links and modes) or to a parent.
    struct Relation {
        RelationManager* owner;
        RelationManager* other;
        bool child;
        int key;
        std::vector<std::pair<std::size_t, std::size_t>> links; // (parent field, child field)
        RelationMode update;
        RelationMode remove;
    };
    const std::vector<Relation>& Relations() const { return relations_; }

    // The state of one Delete: its transaction and the count of cascade steps.
    struct DeleteRun {
        Transaction* transaction;
        int depth = 0;
        int nesting = 0;
    };
    // Applies a delete mode to the rows of this (child) file whose key starts with the parent's linking values.
    int DeleteSecondary(const Relation& relation, const void* parentRecord, RelationMode mode, DeleteRun& run);
    // Carries a change of the parent's linking values (before, after) into this (child) file's rows.
    int UpdateSecondary(const Relation& relation, const void* before, const void* after, RelationMode mode,
                        DeleteRun& run);

private:
    void related(std::vector<RelationManager*>& all);
    void touchedBy(bool remove, std::vector<DataFile*>& files, std::set<RelationManager*>& seen);
    bool linksChanged(const Relation& relation, const void* before, const void* after) const;
    void copyLinks(const Relation& relation, const void* parentRecord, bool clear);
    bool linksMatch(const Relation& relation, const void* parentRecord) const;
    int failWith(int message, DeleteRun& run);
    int walkChildren(const Relation& relation, const void* parentRecord, DeleteRun& run,
                     const std::function<int()>& onRow);
    int beginTransaction(Transaction& transaction, bool remove);
    int cascadeUpdates(const void* before, const void* after, DeleteRun& run);

    FileManager* me_ = nullptr;
    std::vector<Relation> relations_;
};

} // namespace runtime
