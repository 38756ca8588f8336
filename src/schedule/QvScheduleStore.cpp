/*
 * Looks up, adds and deletes tasks, script steps and holidays through the file set's shared record
 * buffers: a key field is set in the buffer, then the file is read by that key. As this overwrites
 * whatever the caller had there, each call takes a KeepBuffer first, whose destructor restores the
 * buffer on every return path. Results therefore have to be copied out before the call returns.
 */
#include "schedule/QvScheduleStore.h"

#include "runtime/ErrorClass.h"

#include <vector>

namespace engine {

namespace {

using runtime::ErrorCode;

// Puts a file's buffer and memos back when a call that borrowed them ends.
class KeepBuffer {
public:
    explicit KeepBuffer(runtime::DataFile& file) : file_(file), saved_(file.saveBuffer()) {}
    ~KeepBuffer() { file_.restoreBuffer(saved_); }
    KeepBuffer(const KeepBuffer&) = delete;
    KeepBuffer& operator=(const KeepBuffer&) = delete;

private:
    runtime::DataFile& file_;
    runtime::DataFile::Snapshot saved_;
};

} // namespace

QvScheduleStore::QvScheduleStore(data::QvFileSet& files) : files_(files) {
    // Each Open stands to the left of &&, so all three are tried even after a failure and the
    // destructor's three Close calls each have their Open. One failure is enough to leave opened_
    // false.
    opened_ = files_.Access<data::SCHEDULE>().Open() == runtime::Level::Benign;
    opened_ = files_.Access<data::SCRIPTING>().Open() == runtime::Level::Benign && opened_;
    opened_ = files_.Access<data::HOLIDAYS>().Open() == runtime::Level::Benign && opened_;
}

QvScheduleStore::~QvScheduleStore() {
    files_.Access<data::HOLIDAYS>().Close();
    files_.Access<data::SCRIPTING>().Close();
    files_.Access<data::SCHEDULE>().Close();
}

bool QvScheduleStore::isHoliday(std::int32_t date) {
    runtime::DataFile& file = files_.File<data::HOLIDAYS>();
    KeepBuffer keep(file);
    files_.record<data::HOLIDAYS>().HolidayDate = date;
    return file.get(data::HOLIDAYS::KeyHolidayDate) == ErrorCode::NoError;
}

bool QvScheduleStore::fetchSchedule(std::int32_t id, data::SCHEDULE& row) {
    runtime::DataFile& file = files_.File<data::SCHEDULE>();
    KeepBuffer keep(file);
    files_.record<data::SCHEDULE>().ID = id;
    if (file.get(data::SCHEDULE::KeyID) != ErrorCode::NoError)
        return false;
    // Copied before keep restores the buffer. The row must be the caller's own copy, not the
    // file's record, or the restore would undo the result; when the task is not found it is left
    // untouched.
    row = files_.record<data::SCHEDULE>();
    return true;
}

bool QvScheduleStore::deleteSchedule(std::int32_t id) {
    runtime::DataFile& file = files_.File<data::SCHEDULE>();
    KeepBuffer keep(file);
    files_.record<data::SCHEDULE>().ID = id;
    return file.get(data::SCHEDULE::KeyID) == ErrorCode::NoError && file.erase() == ErrorCode::NoError;
}

std::int32_t QvScheduleStore::insertSchedule(data::SCHEDULE& row, std::int32_t messageOf) {
    runtime::DataFile& file = files_.File<data::SCHEDULE>();
    KeepBuffer keep(file);
    std::string message;
    // Fetches the message to carry over from the task messageOf. With 0, or when that task is not
    // found, the new task gets an empty message.
    files_.record<data::SCHEDULE>().ID = messageOf;
    if (messageOf != 0 && file.get(data::SCHEDULE::KeyID) == ErrorCode::NoError)
        message = file.memo(0);
    // The lookup left the source task in the buffer, so its message had to be saved first and the
    // rest is cleared before the new row goes in.
    file.clear();
    files_.record<data::SCHEDULE>() = row;
    files_.record<data::SCHEDULE>().ID = 0;
    file.setMemo(0, message);
    if (files_.Access<data::SCHEDULE>().TryInsert() != runtime::Level::Benign)
        return 0;
    // The row went in with ID 0; the number it got is taken from the buffer while it still holds
    // the new record.
    row.ID = files_.record<data::SCHEDULE>().ID;
    return row.ID;
}

namespace {

// Reads every step of the task in key order; each is handed to use right after it was read.
template <class Use> void forEachStep(data::QvFileSet& files, std::int32_t taskId, Use&& use) {
    runtime::DataFile& file = files.File<data::SCRIPTING>();
    data::SCRIPTING& step = files.record<data::SCRIPTING>();
    // Clearing first keeps leftovers of an earlier row out of the starting position; only the
    // task's ID is set.
    data::clearRecord(step);
    step.ID = taskId;
    if (file.setFromBuffer(data::SCRIPTING::KeyID) != ErrorCode::NoError)
        return;
    while (file.next() == ErrorCode::NoError && step.ID == taskId)
        use(step);
}

} // namespace

void QvScheduleStore::deleteScriptSteps(std::int32_t taskId) {
    runtime::DataFile& file = files_.File<data::SCRIPTING>();
    KeepBuffer keep(file);
    forEachStep(files_, taskId, [&](data::SCRIPTING&) { file.erase(); });
}

void QvScheduleStore::copyScriptSteps(std::int32_t from, std::int32_t to) {
    runtime::DataFile& file = files_.File<data::SCRIPTING>();
    KeepBuffer keep(file);
    // Steps are collected before any is added, because adding uses the same file and buffer as the
    // walk. With from equal to to, a walk that added as it went could also meet its own copies.
    std::vector<data::SCRIPTING> steps;
    forEachStep(files_, from, [&](const data::SCRIPTING& step) { steps.push_back(step); });
    for (data::SCRIPTING& step : steps) {
        step.ID = to;
        files_.record<data::SCRIPTING>() = step;
        file.add();
    }
}

} // namespace engine
