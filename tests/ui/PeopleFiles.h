#pragma once
// The people file as a logical thread holds it: its record buffer, the file, and its file and relation managers,
// opened on first use from the name the test chose. The list and the forms it calls share them, as they run on the
// list's thread.

#include "BrowseFixture.h"
#include "runtime/ErrorClass.h"
#include "runtime/FileManager.h"
#include "runtime/RelationManager.h"

#include <string>

namespace browsetest {

struct PeopleFiles {
    PeopleFiles();
    PEOPLE record{};
    runtime::SqliteFile file{People, &record};
    runtime::ErrorClass errors;
    runtime::FileManager manager;
    runtime::RelationManager relation;
};

// The name the next thread opens the file under.
std::string& PeopleFileName();
// The current logical thread's files, opened.
PeopleFiles& ThreadPeople();

} // namespace browsetest
