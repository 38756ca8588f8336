#include "scripting/CopyScript.h"

#include "data/QvRecords.h"
#include "runtime/Transaction.h"

namespace engine {

namespace {

// Puts the caller's record buffer back however the copy ends.
class KeptBuffer {
public:
    explicit KeptBuffer(runtime::DataFile& file) : file_(file), saved_(file.saveBuffer()) {}
    ~KeptBuffer() { file_.restoreBuffer(saved_); }

private:
    runtime::DataFile& file_;
    runtime::DataFile::Snapshot saved_;
};

// Walks the steps of task from its first sequence on; false at the end of its steps (or of the file).
bool firstStep(runtime::DataFile& file, data::SCRIPTING& step, int keyId, std::int32_t task) {
    data::clearRecord(step);
    step.ID = task;
    return file.setFromBuffer(keyId) == runtime::ErrorCode::NoError && file.next() == runtime::ErrorCode::NoError &&
           step.ID == task;
}

// What ended a walk: NoError when it ran out of rows.
runtime::ErrorCode walkEnd(const runtime::DataFile& file) {
    return file.errorCode() == runtime::ErrorCode::RecordNotAvailable ? runtime::ErrorCode::NoError : file.errorCode();
}

runtime::ErrorCode copySteps(runtime::DataFile& file, data::SCRIPTING& step, int keyId, std::int32_t source,
                             std::int32_t target) {
    for (bool more = firstStep(file, step, keyId, target); more;
         more = file.next() == runtime::ErrorCode::NoError && step.ID == target)
        if (runtime::ErrorCode code = file.erase(); code != runtime::ErrorCode::NoError)
            return code;
    if (runtime::ErrorCode code = walkEnd(file); code != runtime::ErrorCode::NoError)
        return code;
    if (source == target)
        return runtime::ErrorCode::NoError;
    bool more = firstStep(file, step, keyId, source);
    for (int copied = 0; more && copied < MaxCopiedSteps; ++copied) {
        step.ID = target;
        if (runtime::ErrorCode code = file.add(); code != runtime::ErrorCode::NoError)
            return code;
        // The walk follows the rows it has read, so the rows just added do not disturb it.
        more = file.next() == runtime::ErrorCode::NoError && step.ID == source;
    }
    return walkEnd(file);
}

} // namespace

runtime::ErrorCode CopyScript(runtime::DataFile& scripting, std::int32_t source, std::int32_t target) {
    KeptBuffer kept(scripting);
    auto& step = *static_cast<data::SCRIPTING*>(scripting.record());
    runtime::Transaction transaction;
    if (runtime::ErrorCode code = transaction.begin({&scripting}, CopyScriptLockWaitSeconds);
        code != runtime::ErrorCode::NoError)
        return code;
    const runtime::ErrorCode code = copySteps(scripting, step, data::SCRIPTING::KeyID, source, target);
    if (code != runtime::ErrorCode::NoError) {
        transaction.rollback();
        return code;
    }
    return transaction.commit();
}

} // namespace engine
