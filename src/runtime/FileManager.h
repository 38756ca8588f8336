#pragma once
// The class library's file manager: opens a data file with its use count (creating it when missing and asked to,
// retrying a locked open), reads and writes the record buffer with auto-numbering and the reservation row, primes
// new records, checks fields, and reports failures through the error class under the file's display name.
// Results are levels: Level::Benign (0) on success, Level::Notify (5) on a failure (shown, except by the Try
// forms and at the end of a walk). A per-file class overrides PrimeFields, ValidateField and DisplayName.

#include "runtime/DataFile.h"
#include "runtime/ErrorClass.h"

#include <functional>
#include <optional>
#include <string>

namespace runtime {

// How a manager opens its file: plainly, or through the upgrade layer.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    virtual ErrorCode open(DataFile& file, unsigned mode) = 0;
    // Removes the closed file from the disk, with whatever the opener keeps of it.
    virtual ErrorCode remove(DataFile& file) { return file.remove(); }
};

class FileManager {
public:
    FileManager() = default;
    virtual ~FileManager() = default;
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    void Init(DataFile& file, ErrorClass& errors, FileOpener* opener = nullptr);
    // Closes the file whatever its use count.
    void Kill();
    void SetErrors(ErrorClass& errors) { errors_ = &errors; }
    void SetOpener(FileOpener* opener) { opener_ = opener; }

    DataFile& File() const { return *file_; }
    const FileDeclaration& Declaration() const { return file_->declaration(); }
    ErrorClass& Errors() const { return *errors_; }
    RecordBuffer Buffer() const { return file_->buffer(); }

    // Settings, as the class library names them.
    bool Create = true;                            // create the file when it is missing on open
    unsigned OpenMode = runtime::OpenMode::Shared; // access and sharing of the open
    int LockRecover = 5;                           // how often a locked open is tried again
    std::function<std::string()> FileName;         // the variable that names the file when it is opened
    std::string FileNameValue;                     // a name of its own ("MsgLink")

    int Open();
    int TryOpen();
    // Gives the file the name it is opened under (FileName, FileNameValue), as an open does.
    void NameFile();
    int Close();
    // Opens the file unless it is open.
    int UseFile();
    // Removes the closed file from the disk (through the opener, which forgets it too).
    ErrorCode RemoveFile();
    int UseCount() const { return useCount_; }

    int Fetch(int key);
    int TryFetch(int key);
    int Next();
    int TryNext();
    int Previous();
    int TryPrevious();
    // Adds the buffer: over the reservation row when the record was primed with a number, else numbered afresh.
    int Insert();
    int TryInsert();
    // Writes the buffer over the row it was read from.
    int Update();
    int TryUpdate();

    // Clears the buffer (unless kept), sets the defaults, then numbers the record and reserves its row.
    int PrimeRecord(bool keepBuffer = false);
    int PrimeAutoInc();
    int TryPrimeAutoInc();
    // Deletes the reservation row of a primed record that was not inserted.
    int CancelAutoInc();
    bool HasReservation() const { return reservation_.has_value(); }
    // The auto-numbered key, or -1.
    int AutoIncKey() const;

    virtual void PrimeFields() {}
    // Checks field number n (1-based, in record order); Level::Benign when it is valid.
    virtual int ValidateField(int n);
    int ValidateFields(int low, int high);
    int ValidateRecord();
    // Whether the buffer still holds the row as it was read.
    bool EqualBuffer() const;

    // How messages name the file (%File): the label unless set.
    virtual std::string DisplayName() const;
    void SetDisplayName(std::string name) { displayName_ = std::move(name); }

    // Keeps message id with the file's last error for Throw.
    void SetError(int id);
    int Throw();
    int Throw(int id);
    int ThrowMessage(int id, std::string text);
    MessageContext Context() const;

private:
    int fail(int id, bool show);
    ErrorCode openOnce();
    int read(ErrorCode code, bool show, int message);
    int written(ErrorCode code, bool show, int message);

    DataFile* file_ = nullptr;
    ErrorClass* errors_ = nullptr;
    FileOpener* opener_ = nullptr;
    int useCount_ = 0;
    std::optional<Position> reservation_;
    std::string displayName_;
    int lastError_ = 0;
    FileErrorState lastFileError_;
};

} // namespace runtime
