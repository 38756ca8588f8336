/*
 * Runs a data file through its record buffer and turns the file's error codes into levels. The Try
 * forms only note a failure, as a message id plus the file's error state, and Throw later shows
 * what was noted last. Opens are counted, so the file is opened on the first and closed on the
 * last. Priming adds an auto-numbered row ahead of time and remembers its position; an insert then
 * fills that row, and a cancel deletes it.
 */
#include "runtime/FileManager.h"

#include <cstring>

namespace runtime {

// The file, error class and opener are kept as pointers and not owned, so they must outlive their
// use here.
void FileManager::Init(DataFile& file, ErrorClass& errors, FileOpener* opener) {
    file_ = &file;
    errors_ = &errors;
    opener_ = opener;
    useCount_ = 0;
    reservation_.reset();
}

void FileManager::Kill() {
    if (file_ && file_->isOpen())
        file_->close();
    useCount_ = 0;
    // Only forgets the reservation; its row stays in the file unless CancelAutoInc ran before.
    reservation_.reset();
}

ErrorCode FileManager::openOnce() {
    return opener_ ? opener_->open(*file_, OpenMode) : file_->open(OpenMode);
}

int FileManager::TryOpen() {
    // A nested open only counts, so a name changed meanwhile takes effect at the next real open.
    if (useCount_ > 0) {
        ++useCount_;
        return Level::Benign;
    }
    NameFile();
    ErrorCode code = openOnce();
    // With LockRecover at 5 there are up to six opens: the first and five more. Any other result
    // ends the loop at once.
    for (int tries = 0; code == ErrorCode::FileLocked && tries < LockRecover; ++tries) {
        file_->send("Recover=" + std::to_string(LockRecover));
        code = openOnce();
    }
    if (code == ErrorCode::FileNotFound && Create) {
        if (file_->create() != ErrorCode::NoError)
            return fail(Msg::CreateError, false);
        code = openOnce();
    }
    // A file that was already open counts as success, and the count starts at 1.
    if (code != ErrorCode::NoError && code != ErrorCode::AlreadyOpen)
        return fail(Msg::OpenError, false);
    useCount_ = 1;
    return Level::Benign;
}

void FileManager::NameFile() {
    if (FileName)
        file_->setName(FileName());
    else if (!FileNameValue.empty())
        file_->setName(FileNameValue);
}

int FileManager::Open() {
    int level = TryOpen();
    if (level != Level::Benign)
        Throw();
    return level;
}

int FileManager::Close() {
    // A Close without a matching open does nothing, and the count never falls below 0.
    if (useCount_ > 0 && --useCount_ == 0)
        file_->close();
    return Level::Benign;
}

int FileManager::UseFile() {
    // An open file is left with its count as it is; otherwise Open sets the count to 1, which a
    // Close must balance.
    return useCount_ > 0 || file_->isOpen() ? Level::Benign : Open();
}

ErrorCode FileManager::RemoveFile() {
    return opener_ ? opener_->remove(*file_) : file_->remove();
}

int FileManager::fail(int id, bool show) {
    // The file's error state is copied now, before another call on the file can replace it.
    SetError(id);
    if (show)
        Throw();
    return Level::Notify;
}

int FileManager::read(ErrorCode code, bool show, int message) {
    if (code == ErrorCode::NoError)
        return Level::Benign;
    if (code == ErrorCode::RecordNotAvailable) { // the end of a walk is no error to report
        SetError(message);
        return Level::Notify;
    }
    return fail(message, show);
}

int FileManager::written(ErrorCode code, bool show, int message) {
    if (code == ErrorCode::NoError)
        return Level::Benign;
    // A duplicate key gets its own message, whichever write failed.
    return fail(code == ErrorCode::DuplicateKey ? Msg::DuplicateKey : message, show);
}

int FileManager::Fetch(int key) {
    return read(file_->get(key), true, Msg::RetrieveError);
}
int FileManager::TryFetch(int key) {
    return read(file_->get(key), false, Msg::RetrieveError);
}
int FileManager::Next() {
    return read(file_->next(), true, Msg::ReadError);
}
int FileManager::TryNext() {
    return read(file_->next(), false, Msg::ReadError);
}
int FileManager::Previous() {
    return read(file_->previous(), true, Msg::ReadError);
}
int FileManager::TryPrevious() {
    return read(file_->previous(), false, Msg::ReadError);
}

int FileManager::AutoIncKey() const {
    const auto& keys = Declaration().keys;
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k].autoNumber())
            return static_cast<int>(k);
    return -1;
}

namespace {

// Writes the buffer over the noted row.
ErrorCode putAt(DataFile& file, const Position& position) {
    // Going back to the row loads it over the buffer, so the new contents are saved first and
    // restored before the put.
    const DataFile::Snapshot buffer = file.saveBuffer();
    ErrorCode code = file.reget(position);
    file.restoreBuffer(buffer);
    return code == ErrorCode::NoError ? file.put() : code;
}

} // namespace

int FileManager::TryInsert() {
    // This starting value sends a record without a reservation straight to the add below.
    ErrorCode code = ErrorCode::RecordNotFound;
    if (reservation_)
        code = putAt(*file_, *reservation_);
    if (code == ErrorCode::RecordNotFound) // not primed, or the reservation row has gone
        code = AutoIncKey() >= 0 ? file_->addAutoNumbered(AutoIncKey()) : file_->add();
    // Once inserted, the row must no longer be cancelled as a reservation. After a failure the
    // reservation stays, so another try writes to the same row.
    if (code == ErrorCode::NoError)
        reservation_.reset();
    return written(code, false, Msg::AddError);
}

int FileManager::Insert() {
    int level = TryInsert();
    if (level != Level::Benign)
        Throw();
    return level;
}

int FileManager::TryUpdate() {
    return written(file_->put(), false, Msg::PutError);
}
int FileManager::Update() {
    return written(file_->put(), true, Msg::PutError);
}

int FileManager::PrimeRecord(bool keepBuffer) {
    // An earlier reservation goes first, or its row would be left behind when the new position
    // replaces it. The defaults come before the numbering because the reserved row is added from
    // the buffer.
    CancelAutoInc();
    if (!keepBuffer)
        file_->clear();
    PrimeFields();
    return PrimeAutoInc();
}

int FileManager::TryPrimeAutoInc() {
    const int key = AutoIncKey();
    // Without an auto-numbered key nothing is added, and the later insert is a plain add.
    if (key < 0)
        return Level::Benign;
    if (file_->addAutoNumbered(key) != ErrorCode::NoError)
        return fail(Msg::AutoIncrementError, false);
    reservation_ = file_->position();
    return Level::Benign;
}

int FileManager::PrimeAutoInc() {
    int level = TryPrimeAutoInc();
    if (level != Level::Benign)
        Throw();
    return level;
}

int FileManager::CancelAutoInc() {
    if (!reservation_)
        return Level::Benign;
    // Fetching the row to erase it overwrites the buffer, so the caller's record is set aside and
    // put back.
    const DataFile::Snapshot buffer = file_->saveBuffer();
    ErrorCode code = file_->reget(*reservation_);
    if (code == ErrorCode::NoError)
        code = file_->erase();
    file_->restoreBuffer(buffer);
    reservation_.reset();
    // A reservation row that has already gone counts as cancelled.
    return code == ErrorCode::NoError || code == ErrorCode::RecordNotFound ? Level::Benign
                                                                           : fail(Msg::DeleteError, true);
}

int FileManager::ValidateField(int) {
    return Level::Benign;
}

int FileManager::ValidateFields(int low, int high) {
    // Both ends are included, and the first field that fails stops the check with its level.
    for (int n = low; n <= high; ++n)
        if (int level = ValidateField(n); level != Level::Benign)
            return level;
    return Level::Benign;
}

int FileManager::ValidateRecord() {
    return ValidateFields(1, static_cast<int>(Declaration().fields.size()));
}

bool FileManager::EqualBuffer() const {
    const Position row = file_->position();
    // Row number 0 gives false before any bytes are compared.
    return row.row != 0 && std::memcmp(row.record.data(), file_->record(), row.record.size()) == 0;
}

std::string FileManager::DisplayName() const {
    return displayName_.empty() ? std::string(Declaration().label) : displayName_;
}

void FileManager::SetError(int id) {
    lastError_ = id;
    lastFileError_ = file_->error();
}

MessageContext FileManager::Context() const {
    MessageContext context = errors_->Context();
    // A failure that lies in another file than this one (or in the file on disk the system refused) names it.
    context.file = lastFileError_.file.empty() ? DisplayName() : lastFileError_.file;
    context.error = lastFileError_;
    return context;
}

int FileManager::Throw() {
    return errors_->Throw(lastError_, Context());
}

int FileManager::Throw(int id) {
    SetError(id);
    return Throw();
}

int FileManager::ThrowMessage(int id, std::string text) {
    SetError(id);
    MessageContext context = Context();
    // The text goes only into this one report; a later Throw() repeats the id without it.
    context.message = std::move(text);
    return errors_->Throw(id, context);
}

} // namespace runtime
