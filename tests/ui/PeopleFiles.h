#pragma once
// The people file as a logical thread holds it: its record buffer, the file, and its file and relation managers,
// opened on first use from the name the test chose. The list and the forms it calls share them, as they run on the
// list's thread.

#include "BrowseFixture.h"
#include "runtime/ErrorClass.h"
#include "runtime/FileManager.h"
#include "runtime/RelationManager.h"
#include "runtime/ThreadContext.h"

#include <string>

namespace browsetest {

struct PeopleFiles {
    PeopleFiles() {
        manager.Init(file, errors);
        manager.Create = false;
        relation.Init(manager);
    }
    PEOPLE record{};
    runtime::SqliteFile file{People, &record};
    runtime::ErrorClass errors;
    runtime::FileManager manager;
    runtime::RelationManager relation;
};

// The name the next thread opens the file under.
inline std::string& PeopleFileName() {
    static std::string name;
    return name;
}

// The current logical thread's files, opened.
inline PeopleFiles& ThreadPeople() {
    PeopleFiles& files = runtime::ThreadContext::current().get<PeopleFiles>();
    if (!files.file.isOpen()) {
        files.file.setName(PeopleFileName());
        files.relation.Open();
    }
    return files;
}

} // namespace browsetest
