#pragma once
// One statement run on a database file with SQLite itself, as a damaging or inspecting hand would: the rows as
// lines of "|"-joined values, or "error: " and SQLite's message.

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace upgradetest {

inline std::string query(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string result;
    char* failure = nullptr;
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int columns, char** values, char**) {
            auto& text = *static_cast<std::string*>(out);
            for (int c = 0; c < columns; ++c)
                text += std::string(c ? "|" : (text.empty() ? "" : "\n")) + (values[c] ? values[c] : "NULL");
            return 0;
        },
        &result, &failure);
    if (failure) {
        result = std::string("error: ") + failure;
        sqlite3_free(failure);
    }
    sqlite3_close(db);
    return result;
}

} // namespace upgradetest
