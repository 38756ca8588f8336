/*
 * Ties the people file to its file and relation managers, and hands the current logical thread its
 * own set, opened on first use under the chosen name.
 */
#include "PeopleFiles.h"

#include "runtime/ThreadContext.h"

namespace browsetest {

PeopleFiles::PeopleFiles() {
    manager.Init(file, errors);
    manager.Create = false;
    relation.Init(manager);
}

std::string& PeopleFileName() {
    static std::string name;
    return name;
}

PeopleFiles& ThreadPeople() {
    PeopleFiles& files = runtime::ThreadContext::current().get<PeopleFiles>();
    if (!files.file.isOpen()) {
        files.file.setName(PeopleFileName());
        files.relation.Open();
    }
    return files;
}

} // namespace browsetest
