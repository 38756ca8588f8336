#pragma once
// In-memory stand-ins for the data work of the daily chores and the clipboard saver. Each walks its rows in the
// order of the key the program walks, by keyset (a walk goes on after the key values of the row it read last), so
// rows written or deleted during a walk behave as they do in the data files.

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "schedule/ClipboardStore.h"
#include "schedule/HistoryStore.h"
#include "schedule/HolidayStore.h"
#include "schedule/MessageViewerLink.h"
#include "schedule/WarningStore.h"
#include "support/PackedField.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace enginetest {

// SCHEDULE rows by ID with their messages, walked by SCH:KeyAdvanced.
class FakeWarningStore final : public engine::WarningStore {
public:
    void add(const data::SCHEDULE& row, std::string message = {}) {
        rows[testsupport::byValue(row.ID)] = row;
        messages[testsupport::byValue(row.ID)] = std::move(message);
    }

    void startWarnings() override {
        last.reset();
        ++scans;
    }
    bool nextWarning(data::SCHEDULE& row, std::string& message) override {
        std::optional<Key> best;
        for (const auto& [id, candidate] : rows) {
            if (!candidate.AdvanceWarned && !candidate.AdvanceWarnDate && !candidate.AdvanceWarnTime)
                continue; // not in the key
            const Key key = keyOf(candidate);
            if ((!last || key > *last) && (!best || key < *best))
                best = key;
        }
        if (!best)
            return false;
        last = best;
        current = std::get<3>(*best);
        row = rows.at(current);
        message = messages[current];
        ++reads;
        return true;
    }
    bool putWarning(const data::SCHEDULE& row) override {
        if (failPuts)
            return false;
        rows[current] = row;
        ++puts;
        return true;
    }

    std::map<std::int32_t, data::SCHEDULE> rows;
    std::map<std::int32_t, std::string> messages;
    int scans = 0;
    int reads = 0;
    int puts = 0;
    bool failPuts = false;

private:
    using Key = std::tuple<int, std::int32_t, std::int32_t, std::int32_t>;
    static Key keyOf(const data::SCHEDULE& row) {
        return {+row.AdvanceWarned, testsupport::byValue(row.AdvanceWarnDate),
                testsupport::byValue(row.AdvanceWarnTime), testsupport::byValue(row.ID)};
    }
    std::optional<Key> last;
    std::int32_t current = 0;
};

// SCHEDULE rows by ID, walked by SCH:KeyDateEnabled from the first disabled row; script steps per task. Counts what
// each batch touched.
class FakeHistoryStore final : public engine::HistoryStore {
public:
    void add(const data::SCHEDULE& row) {
        rows[testsupport::byValue(row.ID)] = row;
        index.insert(keyOf(row));
    }

    void startHistory() override { last = Key{1, 0, 0, INT32_MIN}; }
    bool beginHistoryBatch() override {
        if (busy)
            return false;
        ++batches;
        inBatch = true;
        touched = 0;
        read = 0;
        return true;
    }
    bool endHistoryBatch() override {
        inBatch = false;
        mostTouched = std::max(mostTouched, touched);
        mostRead = std::max(mostRead, read);
        return !failCommit;
    }
    engine::HistoryRead nextHistory(data::SCHEDULE& row) override {
        ++touched;
        ++read;
        if (failReads)
            return engine::HistoryRead::Failed;
        const auto it = index.upper_bound(last);
        if (it == index.end())
            return engine::HistoryRead::End;
        last = *it;
        current = std::get<3>(*it);
        row = rows.at(current);
        return engine::HistoryRead::Row;
    }
    bool eraseHistory() override {
        ++touched;
        if (failErase.count(current))
            return false;
        index.erase(keyOf(rows.at(current)));
        rows.erase(current);
        deleted.push_back(current);
        return true;
    }
    bool deleteHistoryScript(std::int32_t taskId) override {
        steps.erase(taskId);
        return true;
    }
    std::string historyErrorText() override { return "Access Denied"; }

    std::map<std::int32_t, data::SCHEDULE> rows;
    std::map<std::int32_t, int> steps; // task -> number of its script steps
    std::vector<std::int32_t> deleted;
    std::set<std::int32_t> failErase;
    bool busy = false;
    bool failReads = false;
    bool failCommit = false;
    bool inBatch = false;
    int batches = 0;
    std::int64_t touched = 0;     // rows read or deleted in the current batch
    std::int64_t read = 0;        // rows read in the current batch
    std::int64_t mostTouched = 0; // the most any batch touched
    std::int64_t mostRead = 0;    // the most any batch read

private:
    using Key = std::tuple<int, std::int32_t, std::int32_t, std::int32_t>;
    static Key keyOf(const data::SCHEDULE& row) {
        return {+row.Disabled, testsupport::byValue(row.Date), testsupport::byValue(row.Time),
                testsupport::byValue(row.ID)};
    }
    std::set<Key> index;
    Key last{1, 0, 0, INT32_MIN};
    std::int32_t current = 0;
};

// HOLIDAYS rows by date, and the "DEFHOL" value.
class FakeHolidayStore final : public engine::HolidayStore {
public:
    bool defaultHolidaysWritten() override { return defaultsWritten; }
    void noteDefaultHolidaysWritten() override { defaultsWritten = true; }
    bool tryAddHoliday(const data::HOLIDAYS& row) override {
        return rows.emplace(testsupport::byValue(row.HolidayDate), row).second;
    }
    bool startHolidays() override {
        ++passes;
        walking = true;
        last = INT32_MIN;
        return true;
    }
    bool nextHoliday(data::HOLIDAYS& row) override {
        const auto it = rows.upper_bound(last);
        if (it == rows.end())
            return false;
        last = it->first;
        row = it->second;
        return true;
    }
    bool putHoliday(const data::HOLIDAYS& row) override {
        if (row.HolidayDate != last && rows.count(testsupport::byValue(row.HolidayDate)))
            return false;
        rows.erase(last);
        rows[testsupport::byValue(row.HolidayDate)] = row;
        return true;
    }
    bool eraseHoliday() override { return rows.erase(last) != 0; }
    void endHolidays() override { walking = false; }

    // The dates of the holiday with that name.
    std::vector<std::int32_t> datesOf(std::string_view name) const {
        std::vector<std::int32_t> dates;
        for (const auto& [date, row] : rows)
            if (runtime::text(row.Holiday) == name)
                dates.push_back(date);
        return dates;
    }

    std::map<std::int32_t, data::HOLIDAYS> rows;
    bool defaultsWritten = false;
    bool walking = false;
    int passes = 0;

private:
    std::int32_t last = INT32_MIN;
};

// CLIPBOARD rows in the order they were added, walked by CLI:KeyClipKeep; the hash key is unique among rows that
// have one (rows with an empty key are left out of the key, as the data file does).
class FakeClipboardStore final : public engine::ClipboardStore {
public:
    struct Entry {
        data::CLIPBOARD row;
        std::string contents;
    };

    void add(const data::CLIPBOARD& row, std::string contents) { entries[nextSeq++] = Entry{row, std::move(contents)}; }

    std::int64_t clipRecords() override { return static_cast<std::int64_t>(entries.size()); }
    void startOldestClips() override { last.reset(); }
    bool nextClip(data::CLIPBOARD& row, std::string& contents) override {
        std::optional<Key> best;
        for (const auto& [seq, entry] : entries) {
            const Key key{+entry.row.ClipKeep, testsupport::byValue(entry.row.ClipDate),
                          testsupport::byValue(entry.row.ClipTime), seq};
            if ((!last || key > *last) && (!best || key < *best))
                best = key;
        }
        if (!best)
            return false;
        last = best;
        const Entry& entry = entries.at(std::get<3>(*best));
        row = entry.row;
        contents = entry.contents;
        return true;
    }
    bool eraseClip() override { return last && entries.erase(std::get<3>(*last)) != 0; }
    bool tryInsertClip(const data::CLIPBOARD& row, std::string_view contents) override {
        ++inserts;
        const std::string_view hash = runtime::text(row.ClipHashKey);
        if (!hash.empty())
            for (const auto& [seq, entry] : entries)
                if (runtime::text(entry.row.ClipHashKey) == hash)
                    return false;
        add(row, std::string(contents));
        return true;
    }

    std::vector<std::string> contents() const {
        std::vector<std::string> all;
        for (const auto& [seq, entry] : entries)
            all.push_back(entry.contents);
        return all;
    }

    std::map<std::int64_t, Entry> entries;
    int inserts = 0;

private:
    using Key = std::tuple<int, std::int32_t, std::int32_t, std::int64_t>;
    std::optional<Key> last;
    std::int64_t nextSeq = 1;
};

// The outside message viewer: records what it was handed; starts or not as the test says.
class RecordingViewer final : public engine::MessageViewerLink {
public:
    struct Handed {
        std::string title;
        std::string message;
        std::string alarmFile;
    };
    bool LaunchMessageViewer(std::string_view title, std::string_view message, std::string_view alarmFile) override {
        handed.push_back({std::string(title), std::string(message), std::string(alarmFile)});
        return starts;
    }
    std::vector<Handed> handed;
    bool starts = true;
};

} // namespace enginetest
