#pragma once
// The daily chores' and the clipboard saver's data work over the data files: the advance-warning walk and the
// history walk on SCHEDULE (with the script steps on SCRIPTING), the holidays on HOLIDAYS with their "DEFHOL"
// setting, and the saved clipboard entries on CLIPBOARD.
//
// It works through a file set of its own (the program gives the chores one on the main thread), so its record
// buffers are nobody else's: no window's buffer is overwritten, and the history walk, which goes on across ticks
// from the row it read last, is not moved by other reads in between. Files are opened on first use, without a
// message (the program reported its files at start), and closed with the object. Each batch of the history walk is
// one transaction over SCHEDULE and SCRIPTING; when another program holds the files the batch is not started (the
// next tick tries again) rather than waiting on the tick.

#include "common/ConfigurationStore.h"
#include "data/QvFileSet.h"
#include "runtime/Transaction.h"
#include "schedule/ClipboardStore.h"
#include "schedule/HistoryStore.h"
#include "schedule/HolidayStore.h"
#include "schedule/WarningStore.h"

#include <optional>
#include <string>

namespace engine {

class ChoreFiles final : public WarningStore, public HistoryStore, public HolidayStore, public ClipboardStore {
public:
    // files: initialised, and used by nothing else.
    ChoreFiles(data::QvFileSet& files, ConfigurationStore& configuration);
    ~ChoreFiles() override;
    ChoreFiles(const ChoreFiles&) = delete;
    ChoreFiles& operator=(const ChoreFiles&) = delete;

    void startWarnings() override;
    bool nextWarning(data::SCHEDULE& row, std::string& message) override;
    bool putWarning(const data::SCHEDULE& row) override;

    void startHistory() override;
    bool beginHistoryBatch() override;
    bool endHistoryBatch() override;
    HistoryRead nextHistory(data::SCHEDULE& row) override;
    bool eraseHistory() override;
    bool deleteHistoryScript(std::int32_t taskId) override;
    std::string historyErrorText() override;

    bool defaultHolidaysWritten() override;
    void noteDefaultHolidaysWritten() override;
    bool tryAddHoliday(const data::HOLIDAYS& row) override;
    bool startHolidays() override;
    bool nextHoliday(data::HOLIDAYS& row) override;
    bool putHoliday(const data::HOLIDAYS& row) override;
    bool eraseHoliday() override;
    void endHolidays() override;

    std::int64_t clipRecords() override;
    void startOldestClips() override;
    bool nextClip(data::CLIPBOARD& row, std::string& contents) override;
    bool eraseClip() override;
    bool tryInsertClip(const data::CLIPBOARD& row, std::string_view contents) override;

private:
    template <class Record> bool use();
    template <class Record> bool startWalk(int key);
    // The next row of a walk into row (and the file's memo into memo); false when not walking or at the end.
    template <class Record> bool readNext(bool walking, Record& row, std::string* memo);
    bool failed(const runtime::DataFile& file);

    data::QvFileSet& files_;
    ConfigurationStore& configuration_;
    std::vector<runtime::FileManager*> opened_;
    bool warningsOpen_ = false;
    bool holidaysOpen_ = false;
    bool clipsOpen_ = false;

    // The history walk: where the last batch stopped, and the transaction of the batch under way.
    std::optional<runtime::Position> historyAt_;
    bool historyFromStart_ = true;
    std::optional<runtime::Transaction> batch_;
    runtime::FileErrorState historyError_;
};

} // namespace engine
