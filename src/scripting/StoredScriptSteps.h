#pragma once
// The steps of tasks (SCRIPTING) or of script templates (SCRIPTTEMPLATEDETAILS) in one logical thread's data files,
// and script files through the EXPORT file. Rows are read and written with the runtime's plain operations, so a
// step keeps the sequence number it is given; the file is opened through its manager the first time it is needed.

#include "data/QvFileSet.h"
#include "runtime/Transaction.h"
#include "scripting/ScriptSteps.h"

namespace scripts {

template <class Record> class StoredScriptSteps final : public ScriptSteps {
public:
    explicit StoredScriptSteps(data::QvFileSet& files);

    int LockWaitSeconds = 2; // how long a batch waits for another writer of the container

    StoreError read(data::LONG owner, std::vector<data::SCRIPTING>& steps) override;
    // Only the numbers, read ahead in large pages.
    StoreError sequences(data::LONG owner, std::vector<data::LONG>& numbers) override;
    data::LONG lastSequence(data::LONG owner) override;
    bool exists(data::LONG owner, data::LONG sequence) override;
    StoreError add(const data::SCRIPTING& step) override;
    StoreError change(const data::SCRIPTING& step) override;
    StoreError remove(data::LONG owner, data::LONG sequence) override;
    StoreError removeAll(data::LONG owner) override;
    StoreError renumber(data::LONG owner, data::LONG from, data::LONG to) override;
    // One statement for the whole range, however long.
    StoreError shift(data::LONG owner, data::LONG from, data::LONG through, data::LONG by) override;
    StoreError begin() override;
    StoreError commit() override;
    void rollback() override;

private:
    StoreError ready();
    StoreError failure() const;
    // Starts a walk by the key at (owner, sequence).
    runtime::ErrorCode seek(data::LONG owner, data::LONG sequence);
    bool ownedBy(data::LONG owner) const;
    // Visits the owner's rows in sequence order, each in the record buffer; stops at the visit's failure.
    template <class Visit> StoreError walk(data::LONG owner, Visit visit);

    data::QvFileSet& files_;
    runtime::DataFile& file_;
    Record& record_;
    runtime::Transaction transaction_;
};

using TaskScriptSteps = StoredScriptSteps<data::SCRIPTING>;
using TemplateScriptSteps = StoredScriptSteps<data::SCRIPTTEMPLATEDETAILS>;

extern template class StoredScriptSteps<data::SCRIPTING>;
extern template class StoredScriptSteps<data::SCRIPTTEMPLATEDETAILS>;

// Script files: the EXPORT file of a thread's data files, named as each call asks.
class StoredScriptFile final : public ScriptFile {
public:
    explicit StoredScriptFile(data::QvFileSet& files);

    StoreError create(const std::string& name) override;
    StoreError open(const std::string& name) override;
    std::size_t rows() override;
    StoreError append(const data::EXPORT& row) override;
    bool next(data::EXPORT& row, StoreError& error) override;
    void close() override;

private:
    StoreError failure() const;
    void name(const std::string& name);

    data::QvFileSet& files_;
    runtime::DataFile& file_;
    data::EXPORT& record_;
};

} // namespace scripts
