/*
 * Stands in for the stores of script steps and script files, so that procedures can be tested
 * without data files. Steps live in a map sorted by owner and then sequence, which is what gives
 * the reading methods their order. begin keeps a copy of that map and rollback puts it back. A
 * test sets the fail members before running a procedure, then looks at rows, listing and the
 * counters to see what was left behind.
 */
#pragma once
// Steps and script files kept in memory, with transactions and failures on request, for the procedures' tests.

#include "scripting/ScriptSteps.h"

#include "runtime/FixedText.h"
#include "support/PackedField.h"

#include <map>
#include <set>
#include <utility>

namespace scripts::test {

class MemorySteps : public ScriptSteps {
public:
    using Key = std::pair<data::LONG, data::LONG>; // owner, sequence

    StoreError read(data::LONG owner, std::vector<data::SCRIPTING>& steps) override {
        // Steps are added to the caller's vector, which is not emptied first. The key order makes
        // them arrive by rising sequence.
        for (const auto& [key, step] : rows)
            if (key.first == owner)
                steps.push_back(step);
        return std::nullopt;
    }
    data::LONG lastSequence(data::LONG owner) override {
        data::LONG last = 0;
        // Keys rise within an owner, so the last match is the highest number. An owner without
        // steps gives 0, and the first step added after that gets 1.
        for (const auto& [key, step] : rows)
            if (key.first == owner)
                last = key.second;
        return last;
    }
    bool exists(data::LONG owner, data::LONG sequence) override { return rows.count({owner, sequence}) != 0; }
    StoreError add(const data::SCRIPTING& step) override {
        if (failAddAt.count(testsupport::byValue(step.Sequence)))
            return "Disk full";
        // emplace does not replace a row that is already there, so an existing owner and sequence
        // is reported and the stored step stays unchanged.
        if (!rows.emplace(Key{testsupport::byValue(step.ID), testsupport::byValue(step.Sequence)}, step).second)
            return "Creates Duplicate Key";
        return std::nullopt;
    }
    StoreError change(const data::SCRIPTING& step) override {
        auto found = rows.find({testsupport::byValue(step.ID), testsupport::byValue(step.Sequence)});
        if (found == rows.end())
            return "Record Not Found";
        found->second = step;
        return std::nullopt;
    }
    StoreError remove(data::LONG owner, data::LONG sequence) override {
        return rows.erase({owner, sequence}) ? std::nullopt : StoreError("Record Not Found");
    }
    StoreError removeAll(data::LONG owner) override {
        if (failRemove)
            return "Access Denied";
        std::erase_if(rows, [&](const auto& row) { return row.first.first == owner; });
        return std::nullopt;
    }
    // The target number must be free: with steps 1, 2 and 3, moving 2 to 3 is a duplicate, so a
    // caller making room has to start with the last step.
    StoreError renumber(data::LONG owner, data::LONG from, data::LONG to) override {
        // Calls are counted even when they fail. The count is at least 1 here, so a failRenumberAt
        // of 0 never matches.
        if (++renumbers == failRenumberAt)
            return "Record Is Locked";
        auto found = rows.find({owner, from});
        if (found == rows.end())
            return "Record Not Found";
        if (rows.count({owner, to}))
            return "Creates Duplicate Key";
        // The step is copied before the erase, which makes the iterator invalid. Its own Sequence
        // is changed together with the key, as both have to agree.
        data::SCRIPTING step = found->second;
        step.Sequence = to;
        rows.erase(found);
        rows.emplace(Key{owner, to}, step);
        return std::nullopt;
    }
    StoreError begin() override {
        // There is one saved copy, so transactions do not nest: a second begin replaces what the
        // first one saved.
        saved = rows;
        ++batches;
        return std::nullopt;
    }
    // A failing commit does not undo anything by itself; the changes stay in rows until rollback
    // is called.
    StoreError commit() override { return failCommit ? StoreError("Disk full") : std::nullopt; }
    void rollback() override { rows = saved; }

    // The owner's steps in order as "sequence:action:command" lines.
    std::string listing(data::LONG owner) const {
        std::string out;
        for (const auto& [key, step] : rows)
            if (key.first == owner)
                out += std::to_string(key.second) + ":" + std::string(runtime::text(step.Action)) + ":" +
                       std::string(runtime::text(step.Command)) + "\n";
        return out;
    }

    std::map<Key, data::SCRIPTING> rows;
    std::map<Key, data::SCRIPTING> saved;
    std::set<data::LONG> failAddAt; // sequence numbers whose add fails
    bool failRemove = false;
    bool failCommit = false;
    int failRenumberAt = 0; // the n-th renumber fails (0: none)
    int renumbers = 0;
    int batches = 0;
};

// Script files by name.
class MemoryScriptFiles : public ScriptFile {
public:
    StoreError create(const std::string& name) override {
        // A file that already exists is emptied, so writing starts over.
        files[name].clear();
        open_ = name;
        return std::nullopt;
    }
    StoreError open(const std::string& name) override {
        // A missing file is reported before anything is changed, so the file opened earlier and
        // its position stay as they were.
        if (!files.count(name))
            return "File Not Found";
        open_ = name;
        position_ = 0;
        return std::nullopt;
    }
    std::size_t rows() override { return files[open_].size(); }
    StoreError append(const data::EXPORT& row) override {
        files[open_].push_back(row);
        return std::nullopt;
    }
    // Answers false at the end of the file and leaves the row untouched then. The error argument
    // is never set, so a false from here means the end.
    bool next(data::EXPORT& row, StoreError&) override {
        if (position_ >= files[open_].size())
            return false;
        row = files[open_][position_++];
        return true;
    }
    void close() override { open_.clear(); }

    std::map<std::string, std::vector<data::EXPORT>> files;

private:
    std::string open_;
    std::size_t position_ = 0;
};

} // namespace scripts::test
