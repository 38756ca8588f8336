#pragma once
// SQLite's locks held on open file descriptions instead of the process.
//
// SQLite locks its files with POSIX record locks, which belong to the process: closing any descriptor of a locked
// file inside the process (a file dialog reading a file's type, a copy, a check) drops every lock the process
// holds on it. Another program then takes the database for unused: it checkpoints it and deletes the log that
// committed rows still live in, and the rows written after that go into a deleted file. Here SQLite's lock calls
// go, per file, through one description of our own (open-file-description locks): they conflict with other
// programs' locks exactly as before, the process's connections share them as before, and only SQLite closing its
// own last descriptor of the file lets them go.

#include <filesystem>

namespace runtime {

// Puts SQLite's lock calls on descriptions of our own; once per process, before the first database is opened (the
// process's other settings of SQLite are made there too). False when the system has no such locks (SQLite then
// keeps its own).
bool UseDescriptionLocks();

// Whether the file is one a connection of this process holds open (a database, or its log or shared-memory
// file), found by the file itself, whatever name reaches it. Asked without opening the file.
bool HeldDatabaseFile(const std::filesystem::path& file);

} // namespace runtime
