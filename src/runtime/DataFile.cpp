/*
 * Holds the part of a data file that does not depend on the driver: name, password, memos, current
 * row and last error. It also builds fallback row writes from the driver's own reget and put.
 * Operations end in fail or succeed, which record the outcome in error_ and return its code in one
 * step.
 */
#include "runtime/DataFile.h"

#include "runtime/FixedText.h"

#include <algorithm>
#include <cstring>

namespace runtime {

// Both the declaration and the record are kept by reference, not copied: they must outlive the
// instance, and the record must have room for recordSize bytes.
DataFile::DataFile(const FileDeclaration& decl, void* record)
    : decl_(decl), record_(record), memos_(decl.memos.size()) {}

DataFile::~DataFile() = default;

// The flag, not the text, decides in name(), so even an empty name set here replaces the
// declaration's.
void DataFile::setName(std::string name) {
    name_ = std::move(name);
    nameSet_ = true;
}

std::string DataFile::name() const {
    return nameSet_ ? name_ : std::string(decl_.physicalName);
}

void DataFile::setOwner(std::string password) {
    owner_ = std::move(password);
    ownerSet_ = true;
}

std::string DataFile::owner() const {
    return ownerSet_ ? owner_ : std::string(decl_.ownerPassword);
}

void DataFile::clear() {
    buffer().clearAll();
    for (std::string& memo : memos_)
        memo.clear();
}

DataFile::Snapshot DataFile::saveBuffer() const {
    const auto* bytes = static_cast<const unsigned char*>(record_);
    return {std::vector<unsigned char>(bytes, bytes + decl_.recordSize), memos_};
}

// The snapshot must come from a file with the same record size, as its own length governs the
// copy. Position and error are not put back.
void DataFile::restoreBuffer(const Snapshot& snapshot) {
    std::memcpy(record_, snapshot.record.data(), snapshot.record.size());
    memos_ = snapshot.memos;
}

Position DataFile::position() const {
    return current_;
}

ErrorCode DataFile::putChanged(const Position& noted) {
    // A driver without column writes: the stored row (with its memos) read again, the buffer's fields over it.
    const std::vector<unsigned char> fields(static_cast<const unsigned char*>(record_),
                                            static_cast<const unsigned char*>(record_) + decl_.recordSize);
    // The fields are copied out first because this read replaces the buffer. It also makes the
    // noted row the current one, which put() writes over.
    if (ErrorCode code = reget(noted); code != ErrorCode::NoError)
        return code;
    std::memcpy(record_, fields.data(), fields.size());
    return put();
}

// Each row's image passes through the record buffer, so it must not itself lie there. The buffer
// is restored after a failure too, and the first failing code is returned.
ErrorCode DataFile::putChangedRows(std::span<const ChangedRow> rows) {
    const Snapshot kept = saveBuffer();
    ErrorCode code = ErrorCode::NoError;
    for (const ChangedRow& row : rows) {
        std::memcpy(record_, row.record, decl_.recordSize);
        if ((code = putChanged(*row.noted)) != ErrorCode::NoError)
            break;
    }
    restoreBuffer(kept);
    return code;
}

ErrorCode DataFile::shiftKey(int, std::int64_t, std::int64_t, std::int64_t) {
    return notKept("key shifts");
}

ErrorCode DataFile::send(std::string_view command) {
    constexpr std::string_view Recover = "RECOVER=";
    // Any other command, or RECOVER= with nothing after it, is accepted and has no effect here.
    if (command.size() > Recover.size() && compareNoCase(command.substr(0, Recover.size()), Recover) == 0) {
        // A day at most: a figure past that is a mistake, not a wait anyone means.
        constexpr int Longest = 24 * 60 * 60;
        int seconds = 0;
        for (char c : command.substr(Recover.size())) {
            if (c < '0' || c > '9')
                return fail(ErrorCode::DriverError, 0, "bad driver command " + std::string(command));
            // Capping at each digit also prevents overflow: 99999 becomes 86400, and a further
            // digit gives at most 864009 before the cap.
            seconds = std::min(Longest, seconds * 10 + (c - '0'));
        }
        // Reached only when all characters were digits, so a refused command leaves the earlier
        // wait in force.
        recoverSeconds_ = seconds;
    }
    return succeed();
}

// The rest of error_, such as its file, stays as it was. The default arguments let succeed() wipe
// an old driver code and message.
ErrorCode DataFile::fail(ErrorCode code, int driverCode, std::string driverMessage) {
    error_.code = code;
    error_.driverCode = driverCode;
    error_.driverMessage = std::move(driverMessage);
    return code;
}

ErrorCode DataFile::fail(const FileErrorState& state) {
    error_ = state;
    return state.code;
}

ErrorCode DataFile::succeed() {
    return fail(ErrorCode::NoError);
}

void DataFile::markOpen(unsigned mode) {
    open_ = true;
    mode_ = mode;
    current_ = {};
}

void DataFile::markClosed() {
    open_ = false;
    current_ = {};
}

// Call it once the buffer holds the row's bytes: they become the image that position() hands out.
void DataFile::setCurrent(std::int64_t row) {
    current_.row = row;
    current_.record.assign(static_cast<const unsigned char*>(record_),
                           static_cast<const unsigned char*>(record_) + decl_.recordSize);
}

ErrorCode DataFile::notKept(std::string_view operation) {
    return fail(ErrorCode::DriverError, 0,
                "the driver of " + std::string(decl_.label) + " does not keep " + std::string(operation));
}

} // namespace runtime
