/*
 * Stores script steps in two differently laid out files through one template, and reads and writes
 * script files row by row. Owned adapts each record type, so the template's methods deal in an
 * owner, a sequence number and a SCRIPTING step. The methods share the file's single record
 * buffer: they fill in the key there, let the file act on it and find the row read in the same
 * place, so a call may overwrite what an earlier one left. An empty StoreError means success, and
 * a filled one carries the description of the failure.
 */
#include "scripting/StoredScriptSteps.h"

#include "runtime/FixedText.h"

#include <algorithm>
#include <limits>

namespace scripts {

namespace {

using runtime::ErrorCode;

// The extreme values serve as search keys: a walk from the lowest starts ahead of an owner's first
// row, and a step back from the highest lands on its last.
constexpr data::LONG FirstSequence = std::numeric_limits<data::LONG>::min();
constexpr data::LONG LastSequence = std::numeric_limits<data::LONG>::max();

// Where each file keeps the owner of a step, and the key by owner and sequence.
template <class Record> struct Owned;

// A task's row already is a step, so both conversions are plain assignments.
template <> struct Owned<data::SCRIPTING> {
    static constexpr int Key = data::SCRIPTING::KeyID;
    static data::LONG owner(const data::SCRIPTING& r) { return r.ID; }
    static void setOwner(data::SCRIPTING& r, data::LONG owner) { r.ID = owner; }
    static data::SCRIPTING step(const data::SCRIPTING& r) { return r; }
    static void fromStep(data::SCRIPTING& r, const data::SCRIPTING& step) { r = step; }
};

// A template row has its own layout, so its fields are copied in both directions and Wiz_ID plays
// the part that ID has in a task's step.
template <> struct Owned<data::SCRIPTTEMPLATEDETAILS> {
    static constexpr int Key = data::SCRIPTTEMPLATEDETAILS::K_Wiz_ID;
    static data::LONG owner(const data::SCRIPTTEMPLATEDETAILS& r) { return r.Wiz_ID; }
    static void setOwner(data::SCRIPTTEMPLATEDETAILS& r, data::LONG owner) { r.Wiz_ID = owner; }
    static data::SCRIPTING step(const data::SCRIPTTEMPLATEDETAILS& r) {
        data::SCRIPTING step;
        data::copyRecord(step, r); // the owner lands in ID
        return step;
    }
    static void fromStep(data::SCRIPTTEMPLATEDETAILS& r, const data::SCRIPTING& step) { data::copyRecord(r, step); }
};

} // namespace

// Keeps references to the file and its buffer inside files, which must therefore outlive this
// object.
template <class Record>
StoredScriptSteps<Record>::StoredScriptSteps(data::QvFileSet& files)
    : files_(files), file_(files.File<Record>()), record_(files.record<Record>()) {}

// Describes the file's current error, so it has to be called straight after the operation that
// failed, before another one replaces it.
template <class Record> StoreError StoredScriptSteps<Record>::failure() const {
    return file_.error().description();
}

// Called first by the methods that touch the file, so no caller has to open it; an open file is
// left as it is.
template <class Record> StoreError StoredScriptSteps<Record>::ready() {
    if (file_.isOpen())
        return std::nullopt;
    if (files_.template Access<Record>().TryOpen() != 0)
        return failure();
    return std::nullopt;
}

// Sets the position without delivering a row; the next() or previous() that follows reads one.
template <class Record> ErrorCode StoredScriptSteps<Record>::seek(data::LONG owner, data::LONG sequence) {
    Owned<Record>::setOwner(record_, owner);
    record_.Sequence = sequence;
    return file_.setFromBuffer(Owned<Record>::Key);
}

// Looks at the row in the buffer, so the answer means something only after a successful read.
template <class Record> bool StoredScriptSteps<Record>::ownedBy(data::LONG owner) const {
    return Owned<Record>::owner(record_) == owner;
}

template <class Record>
template <class Visit>
StoreError StoredScriptSteps<Record>::walk(data::LONG owner, Visit visit) {
    if (StoreError failed = ready())
        return failed;
    // For an owner 7 with sequences 1 and 2, followed by owner 8, the loop visits 7/1 and 7/2,
    // reads 8/1 and stops there. An owner without rows gives success with no visit.
    if (seek(owner, FirstSequence) != ErrorCode::NoError)
        return failure();
    // The walk follows the rows it has read, so the visit may delete each before the next is read.
    for (ErrorCode code = file_.next(); code != ErrorCode::RecordNotAvailable; code = file_.next()) {
        if (code != ErrorCode::NoError)
            return failure();
        if (!ownedBy(owner))
            break;
        if (StoreError failed = visit())
            return failed;
    }
    return std::nullopt;
}

// Appends to steps without clearing it; after a failure the rows read so far are still in it.
template <class Record>
StoreError StoredScriptSteps<Record>::read(data::LONG owner, std::vector<data::SCRIPTING>& steps) {
    return walk(owner, [&]() -> StoreError {
        steps.push_back(Owned<Record>::step(record_));
        return std::nullopt;
    });
}

template <class Record>
StoreError StoredScriptSteps<Record>::sequences(data::LONG owner, std::vector<data::LONG>& numbers) {
    file_.send("QUICKSCAN=on");
    // The result is held back so that the scan mode is switched off again even when the walk
    // fails.
    StoreError failed = walk(owner, [&]() -> StoreError {
        numbers.push_back(record_.Sequence);
        return std::nullopt;
    });
    file_.send("QUICKSCAN=off");
    return failed;
}

// Steps back from the highest possible key: sequences 1, 2 and 5 give 5. An owner without rows
// gives 0, and so does a failure, so the two look the same to the caller.
template <class Record> data::LONG StoredScriptSteps<Record>::lastSequence(data::LONG owner) {
    if (ready() || seek(owner, LastSequence) != ErrorCode::NoError)
        return 0;
    if (file_.previous() != ErrorCode::NoError || !ownedBy(owner))
        return 0;
    return record_.Sequence;
}

// Reads the row into the buffer to find out; a failure to open or read also answers false.
template <class Record> bool StoredScriptSteps<Record>::exists(data::LONG owner, data::LONG sequence) {
    if (ready())
        return false;
    Owned<Record>::setOwner(record_, owner);
    record_.Sequence = sequence;
    return file_.get(Owned<Record>::Key) == ErrorCode::NoError;
}

template <class Record> StoreError StoredScriptSteps<Record>::add(const data::SCRIPTING& step) {
    if (StoreError failed = ready())
        return failed;
    Owned<Record>::fromStep(record_, step);
    if (file_.add() != ErrorCode::NoError)
        return failure();
    return std::nullopt;
}

// The step's owner and sequence must name a stored row. This cannot move a step to another number;
// renumber does that.
template <class Record> StoreError StoredScriptSteps<Record>::change(const data::SCRIPTING& step) {
    if (StoreError failed = ready())
        return failed;
    Owned<Record>::fromStep(record_, step);
    if (file_.get(Owned<Record>::Key) != ErrorCode::NoError)
        return failure();
    // The get above overwrote the buffer with the stored row, so the new values are copied in a
    // second time before the put.
    Owned<Record>::fromStep(record_, step);
    if (file_.put() != ErrorCode::NoError)
        return failure();
    return std::nullopt;
}

template <class Record> StoreError StoredScriptSteps<Record>::remove(data::LONG owner, data::LONG sequence) {
    if (StoreError failed = ready())
        return failed;
    Owned<Record>::setOwner(record_, owner);
    record_.Sequence = sequence;
    // The row is fetched first because erase acts on the current row; a row that does not exist is
    // reported as a failure.
    if (file_.get(Owned<Record>::Key) != ErrorCode::NoError || file_.erase() != ErrorCode::NoError)
        return failure();
    return std::nullopt;
}

// Ends at the first row that cannot be erased, with the earlier ones already erased; run it
// between begin and commit when it must be all or nothing. An owner without rows is a success.
template <class Record> StoreError StoredScriptSteps<Record>::removeAll(data::LONG owner) {
    return walk(owner, [&]() { return file_.erase() == ErrorCode::NoError ? std::nullopt : failure(); });
}

template <class Record>
StoreError StoredScriptSteps<Record>::renumber(data::LONG owner, data::LONG from, data::LONG to) {
    if (StoreError failed = ready())
        return failed;
    Owned<Record>::setOwner(record_, owner);
    record_.Sequence = from;
    if (file_.get(Owned<Record>::Key) != ErrorCode::NoError)
        return failure();
    // The row just read stays in the buffer and only its sequence changes, so the rest of the step
    // is written back as it was.
    record_.Sequence = to;
    if (file_.put() != ErrorCode::NoError)
        return failure();
    return std::nullopt;
}

template <class Record>
StoreError StoredScriptSteps<Record>::shift(data::LONG owner, data::LONG from, data::LONG through, data::LONG by) {
    if (StoreError failed = ready())
        return failed;
    // The owner reaches shiftKey through the buffer and the range through the arguments. From 3
    // through 5 by 1 turns sequences 3, 4, 5 into 4, 5, 6.
    Owned<Record>::setOwner(record_, owner);
    if (file_.shiftKey(Owned<Record>::Key, from, through, by) != ErrorCode::NoError)
        return failure();
    return std::nullopt;
}

template <class Record> StoreError StoredScriptSteps<Record>::begin() {
    if (StoreError failed = ready())
        return failed;
    // Failures here and in commit are described by the transaction, not by the file, so failure()
    // would report the wrong error.
    if (transaction_.begin({&file_}, LockWaitSeconds) != ErrorCode::NoError)
        return transaction_.error().description();
    return std::nullopt;
}

template <class Record> StoreError StoredScriptSteps<Record>::commit() {
    if (transaction_.commit() != ErrorCode::NoError)
        return transaction_.error().description();
    return std::nullopt;
}

template <class Record> void StoredScriptSteps<Record>::rollback() {
    transaction_.rollback();
}

// The method bodies are visible only here and the header declares both instantiations extern.
// Another record type needs its own Owned specialisation and a line here.
template class StoredScriptSteps<data::SCRIPTING>;
template class StoredScriptSteps<data::SCRIPTTEMPLATEDETAILS>;

StoredScriptFile::StoredScriptFile(data::QvFileSet& files)
    : files_(files), file_(files.File<data::EXPORT>()), record_(files.record<data::EXPORT>()) {}

StoreError StoredScriptFile::failure() const {
    return file_.error().description();
}

// The file's name is kept where the program keeps it (GLO:ExportName), so the dialogs start from it next time.
void StoredScriptFile::name(const std::string& name) {
    // One EXPORT file object serves one script file after another, so the previous one is closed
    // before the name changes.
    if (file_.isOpen())
        file_.close();
    runtime::setText(files_.globals().GLO.ExportName, name);
    file_.setName(name);
}

StoreError StoredScriptFile::create(const std::string& name) {
    this->name(name);
    if (file_.create() != ErrorCode::NoError || file_.open(runtime::OpenMode::Shared) != ErrorCode::NoError)
        return failure();
    return std::nullopt;
}

StoreError StoredScriptFile::open(const std::string& name) {
    this->name(name);
    // Setting file order after the open makes the first next() deliver the first row.
    if (file_.open(runtime::OpenMode::ReadOnly | runtime::OpenMode::DenyNone) != ErrorCode::NoError ||
        file_.set(runtime::FileOrder) != ErrorCode::NoError)
        return failure();
    return std::nullopt;
}

std::size_t StoredScriptFile::rows() {
    // A negative count is raised to 0, since the cast would turn it into a huge size.
    return static_cast<std::size_t>(std::max<std::int64_t>(0, file_.records()));
}

StoreError StoredScriptFile::append(const data::EXPORT& row) {
    record_ = row;
    if (file_.add() != ErrorCode::NoError)
        return failure();
    return std::nullopt;
}

// False means either the end of the file or a failure. The error is set only for a failure and
// never cleared here, so the caller must pass in an empty one.
bool StoredScriptFile::next(data::EXPORT& row, StoreError& error) {
    ErrorCode code = file_.next();
    if (code == ErrorCode::NoError) {
        row = record_;
        return true;
    }
    if (code != ErrorCode::RecordNotAvailable)
        error = failure();
    return false;
}

void StoredScriptFile::close() {
    if (file_.isOpen())
        file_.close();
}

} // namespace scripts
