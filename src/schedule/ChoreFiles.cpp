/*
 * Implements four stores over one file set, mostly by the same steps: use opens a file once,
 * startWalk places it on a key, and readNext copies the next row out of the record buffer. The put
 * and erase methods act on the row their file read last, so they belong directly after that read.
 * History differs: its walk spans several transactions, with the place kept in historyAt_ and the
 * first error of a step in historyError_.
 */
#include "schedule/ChoreFiles.h"

#include "runtime/FixedText.h"
#include "schedule/HolidayRollForward.h"

#include <algorithm>

namespace engine {

namespace {

using runtime::ErrorCode;

// SCH:Message and CLI:ClipContents: each file's one memo.
constexpr std::size_t kOnlyMemo = 0;

} // namespace

ChoreFiles::ChoreFiles(data::QvFileSet& files, ConfigurationStore& configuration)
    : files_(files), configuration_(configuration) {}

ChoreFiles::~ChoreFiles() {
    // The batch works on two of the files closed below. As a member it would otherwise be
    // destroyed only after this body, when they are already closed.
    batch_.reset();
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it)
        (*it)->Close();
}

// Only files opened here enter opened_, so the destructor closes each of them once. A failed open
// is not noted, and the next call tries again.
template <class Record> bool ChoreFiles::use() {
    runtime::FileManager& access = files_.Access<Record>();
    if (std::find(opened_.begin(), opened_.end(), &access) != opened_.end())
        return true;
    // Quietly: the program reported its files when it opened them at start, and a chore comes back every tick.
    if (access.TryOpen() != runtime::Level::Benign)
        return false;
    opened_.push_back(&access);
    return true;
}

template <class Record> bool ChoreFiles::startWalk(int key) {
    return use<Record>() && files_.File<Record>().set(key) == ErrorCode::NoError;
}

// The caller gets a copy of the row, so later changes to the record buffer do not reach it. A walk
// whose start failed arrives with walking false and simply ends, without touching the file.
template <class Record> bool ChoreFiles::readNext(bool walking, Record& row, std::string* memo) {
    runtime::DataFile& file = files_.File<Record>();
    if (!walking || file.next() != ErrorCode::NoError)
        return false;
    row = files_.record<Record>();
    if (memo)
        *memo = file.memo(kOnlyMemo);
    return true;
}

// Always returns false, so that callers can note the error and report failure in one return
// expression.
bool ChoreFiles::failed(const runtime::DataFile& file) {
    historyError_ = file.error();
    return false;
}

// --- advance warnings ---

void ChoreFiles::startWarnings() {
    warningsOpen_ = startWalk<data::SCHEDULE>(data::SCHEDULE::KeyAdvanced);
}

bool ChoreFiles::nextWarning(data::SCHEDULE& row, std::string& message) {
    return readNext(warningsOpen_, row, &message);
}

bool ChoreFiles::putWarning(const data::SCHEDULE& row) {
    files_.record<data::SCHEDULE>() = row;
    return files_.File<data::SCHEDULE>().put() == ErrorCode::NoError;
}

// --- history ---

void ChoreFiles::startHistory() {
    // Nothing is read or placed yet; the next beginHistoryBatch does that inside its transaction.
    historyAt_.reset();
    historyFromStart_ = true;
}

bool ChoreFiles::beginHistoryBatch() {
    // Cleared first, as nextHistory refuses to read while an error is noted. When a file cannot be
    // opened, the result is false with no error noted.
    historyError_ = {};
    if (!use<data::SCHEDULE>() || !use<data::SCRIPTING>())
        return false;
    runtime::DataFile& schedule = files_.File<data::SCHEDULE>();
    batch_.emplace();
    // No wait: a batch that cannot start now is started on a later tick.
    if (batch_->begin({&schedule, &files_.File<data::SCRIPTING>()}, 0) != ErrorCode::NoError) {
        historyError_ = batch_->error();
        batch_.reset();
        return false;
    }
    ErrorCode placed;
    if (historyFromStart_) {
        // The first batch is placed by key values, Disabled 1 with all other fields cleared; later
        // batches are placed by the position of the row read last.
        data::SCHEDULE& record = files_.record<data::SCHEDULE>();
        data::clearRecord(record);
        record.Disabled = 1;
        placed = schedule.setFromBuffer(data::SCHEDULE::KeyDateEnabled);
        historyFromStart_ = false;
    } else {
        placed = historyAt_ ? schedule.reset(data::SCHEDULE::KeyDateEnabled, *historyAt_) : ErrorCode::NoError;
    }
    // The transaction has begun, so the result is still true and the caller has to end the batch;
    // the noted error makes the first nextHistory return Failed.
    if (placed != ErrorCode::NoError)
        failed(schedule);
    return true;
}

bool ChoreFiles::endHistoryBatch() {
    if (!batch_)
        return false;
    // An error noted during the batch survives a successful commit; only a failed commit replaces
    // it.
    const ErrorCode committed = batch_->commit();
    if (committed != ErrorCode::NoError)
        historyError_ = batch_->error();
    batch_.reset();
    return committed == ErrorCode::NoError;
}

HistoryRead ChoreFiles::nextHistory(data::SCHEDULE& row) {
    if (historyError_.code != ErrorCode::NoError)
        return HistoryRead::Failed;
    runtime::DataFile& schedule = files_.File<data::SCHEDULE>();
    for (;;) {
        const ErrorCode code = schedule.next();
        if (code == ErrorCode::RecordNotAvailable)
            return HistoryRead::End;
        if (code != ErrorCode::NoError) {
            failed(schedule);
            return HistoryRead::Failed;
        }
        const runtime::Position at = schedule.position();
        // Resuming reads the row the last batch stopped on again when it is still there.
        if (historyAt_ && at.row == historyAt_->row)
            continue;
        // Noted before the caller can erase the row, so the walk keeps its place even when the row
        // is gone by the next batch.
        historyAt_ = at;
        row = files_.record<data::SCHEDULE>();
        return HistoryRead::Row;
    }
}

bool ChoreFiles::eraseHistory() {
    runtime::DataFile& schedule = files_.File<data::SCHEDULE>();
    const ErrorCode code = schedule.erase();
    // A row that is no longer there counts as erased.
    return code == ErrorCode::NoError || code == ErrorCode::RecordNotAvailable || failed(schedule);
}

// The step reference is the file's record buffer, so each next() changes step.ID. For task 7 and
// steps with the IDs 7, 7 and 9, two are erased and reading the 9 ends the loop.
bool ChoreFiles::deleteHistoryScript(std::int32_t taskId) {
    runtime::DataFile& steps = files_.File<data::SCRIPTING>();
    data::SCRIPTING& step = files_.record<data::SCRIPTING>();
    data::clearRecord(step);
    step.ID = taskId;
    if (steps.setFromBuffer(data::SCRIPTING::KeyID) != ErrorCode::NoError)
        return failed(steps);
    ErrorCode code;
    while ((code = steps.next()) == ErrorCode::NoError && step.ID == taskId)
        if (steps.erase() != ErrorCode::NoError)
            return failed(steps);
    // NoError means the loop stopped at another task's step, RecordNotAvailable that the file
    // ended; both mean that this task's steps are gone.
    return code == ErrorCode::NoError || code == ErrorCode::RecordNotAvailable || failed(steps);
}

std::string ChoreFiles::historyErrorText() {
    // The driver's own message says more than the general text for DriverError, but it may be
    // empty.
    if (historyError_.code == ErrorCode::DriverError && !historyError_.driverMessage.empty())
        return historyError_.driverMessage;
    return std::string(runtime::errorText(historyError_.code));
}

// --- holidays ---

bool ChoreFiles::defaultHolidaysWritten() {
    // A setting of blanks counts as not written.
    return !runtime::clip(configuration_.GetConfiguration(kDefaultHolidaysSetting)).empty();
}

void ChoreFiles::noteDefaultHolidaysWritten() {
    configuration_.PutConfiguration(kDefaultHolidaysSetting, kDefaultHolidaysWritten);
}

bool ChoreFiles::tryAddHoliday(const data::HOLIDAYS& row) {
    if (!use<data::HOLIDAYS>())
        return false;
    files_.File<data::HOLIDAYS>().clear();
    files_.record<data::HOLIDAYS>() = row;
    return files_.Access<data::HOLIDAYS>().TryInsert() == runtime::Level::Benign;
}

bool ChoreFiles::startHolidays() {
    holidaysOpen_ = startWalk<data::HOLIDAYS>(data::HOLIDAYS::KeyHolidayDate);
    return holidaysOpen_;
}

bool ChoreFiles::nextHoliday(data::HOLIDAYS& row) {
    return readNext(holidaysOpen_, row, nullptr);
}

bool ChoreFiles::putHoliday(const data::HOLIDAYS& row) {
    files_.record<data::HOLIDAYS>() = row;
    return files_.File<data::HOLIDAYS>().put() == ErrorCode::NoError;
}

bool ChoreFiles::eraseHoliday() {
    return files_.File<data::HOLIDAYS>().erase() == ErrorCode::NoError;
}

void ChoreFiles::endHolidays() {
    // Only the walk ends, so nextHoliday returns false until the next startHolidays; the file
    // stays open for later chores.
    holidaysOpen_ = false;
}

// --- clipboard ---

std::int64_t ChoreFiles::clipRecords() {
    // The -1 for a file that cannot be opened is below any limit, so the saver's trim stops there.
    return use<data::CLIPBOARD>() ? files_.File<data::CLIPBOARD>().records() : -1;
}

void ChoreFiles::startOldestClips() {
    clipsOpen_ = startWalk<data::CLIPBOARD>(data::CLIPBOARD::KeyClipKeep);
}

bool ChoreFiles::nextClip(data::CLIPBOARD& row, std::string& contents) {
    return readNext(clipsOpen_, row, &contents);
}

bool ChoreFiles::eraseClip() {
    return files_.File<data::CLIPBOARD>().erase() == ErrorCode::NoError;
}

bool ChoreFiles::tryInsertClip(const data::CLIPBOARD& row, std::string_view contents) {
    if (!use<data::CLIPBOARD>())
        return false;
    runtime::DataFile& file = files_.File<data::CLIPBOARD>();
    // The contents are not part of the row and go in as the memo, after the clear so that it
    // cannot wipe them.
    file.clear();
    files_.record<data::CLIPBOARD>() = row;
    file.setMemo(kOnlyMemo, std::string(contents));
    return files_.Access<data::CLIPBOARD>().TryInsert() == runtime::Level::Benign;
}

} // namespace engine
