/*
 * Gathers what the user is told about a failed write: of() picks the path, the cause and the
 * advice, and message() joins them into one text. The system's error number goes before the
 * driver's own code, which counts only where the number says too little.
 */
#include "common/FileWriteFailure.h"

#include "runtime/SqliteFile.h"

#include <cerrno>

namespace engine {

namespace {

std::string adviceFor(const runtime::FileErrorState& error) {
    switch (error.systemError) {
    case ENOSPC:
    case EDQUOT:
        return "Free some space on the disk that holds it.";
    case EROFS:
        return "Its file system is mounted read-only: mount it for writing, or move the data folder.";
    case EACCES:
    case EPERM:
        return "Give your user the right to write the file and its folder.";
    default:
        break;
    }
    // Reached only when the error number matched no case above, so a locked file with EACCES gets
    // the advice on rights.
    if (error.code == runtime::ErrorCode::FileLocked)
        return "Another program keeps it locked: close that program or let it finish.";
    return "Check the disk and the data folder.";
}

} // namespace

FileWriteFailure FileWriteFailure::of(const runtime::DataFile& file, const runtime::FileErrorState& error) {
    FileWriteFailure failure;
    // A table's name need not be the file that holds it, so for SQLite the path comes from the
    // table's location; other drivers give their name.
    const auto* table = dynamic_cast<const runtime::SqliteFile*>(&file);
    std::error_code ignored;
    failure.file = table && !table->location().file.empty()
                       ? std::filesystem::absolute(table->location().file, ignored).string()
                       : file.name();
    // With no error number there are no system words for a lock, so fixed ones are used.
    failure.cause = error.code == runtime::ErrorCode::FileLocked && error.systemError == 0
                        ? "it is locked by another program"
                        : error.cause();
    failure.advice = adviceFor(error);
    return failure;
}

std::string FileWriteFailure::message() const {
    return file + " could not be written: " + cause + ".  " + advice;
}

} // namespace engine
