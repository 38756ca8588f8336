/*
 * Adds missing USERS rows and replaces typed passwords throughout that file. Both functions borrow
 * the caller's file object, so each saves the record buffer first and restores it last, and closes
 * the file only if it opened it.
 */
#include "app/SaveUserPath.h"

#include "common/PasswordHash.h"
#include "data/QvRecords.h"
#include "runtime/FixedText.h"

#include <cstring>

namespace engine {

// NoError also means that the row was there already; its stored SourcePath is then left alone.
runtime::ErrorCode SaveUserPath(runtime::DataFile& users, std::string_view user,
                                const std::filesystem::path& sourcePath) {
    if (runtime::clip(user).empty())
        return runtime::ErrorCode::NoError;
    const runtime::DataFile::Snapshot kept = users.saveBuffer();
    const bool opened = !users.isOpen();
    runtime::ErrorCode code = opened ? users.open(runtime::OpenMode::Shared) : runtime::ErrorCode::NoError;
    if (code == runtime::ErrorCode::NoError) {
        auto& row = *static_cast<data::USERS*>(users.record());
        data::clearRecord(row);
        runtime::setText(row.User, user);
        code = users.get(data::USERS::KeyUser);
        // Only a certain absence leads to an add; another read error goes back to the caller.
        if (code == runtime::ErrorCode::RecordNotFound) {
            data::clearRecord(row);
            runtime::setText(row.User, user);
            runtime::setText(row.SourcePath, sourcePath.string());
            code = users.add();
        }
        if (opened)
            users.close();
    }
    users.restoreBuffer(kept);
    return code;
}

// Visits every row in file order, with no key involved.
void HideUserPasswords(runtime::DataFile& users, EventLog& log) {
    const runtime::DataFile::Snapshot kept = users.saveBuffer();
    const bool opened = !users.isOpen();
    if (!opened || users.open(runtime::OpenMode::Shared) == runtime::ErrorCode::NoError) {
        auto& row = *static_cast<data::USERS*>(users.record());
        if (users.set(runtime::FileOrder) == runtime::ErrorCode::NoError)
            while (users.next() == runtime::ErrorCode::NoError) {
                // The copy shows whether hashing changed the row, so rows that stay the same are
                // not written.
                const data::USERS before = row;
                const std::string typed = HashUserPassword(row);
                if (!typed.empty())
                    log.AddSecret(typed);
                if (std::memcmp(&before, &row, sizeof row) != 0)
                    users.put();
            }
        if (opened)
            users.close();
    }
    users.restoreBuffer(kept);
}

} // namespace engine
