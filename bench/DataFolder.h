#pragma once
// A data folder of a benchmark's own in the temporary folder, made afresh and made the current folder, with one
// thread's data files opened on it as the program's windows reach them; and the one made for each size, kept for
// every run of the program.

#include "data/QvFileSet.h"
#include "data/ThreadFiles.h"
#include "runtime/ErrorClass.h"
#include "runtime/SystemClock.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace benchdata {

struct DataFolder {
    // Named by process too: two runs on one machine must not delete each other's folders.
    explicit DataFolder(const std::string& name)
        : folder(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        files.Init();
    }

    std::filesystem::path folder;
    runtime::ErrorClass errors;
    data::QvGlobals globals;
    data::QvFileSet files{errors, runtime::SystemClock::instance(), globals};
    data::ThreadFileSource source{files, [this] {
                                      auto own = std::make_unique<data::QvFileSet>(
                                          errors, runtime::SystemClock::instance(), globals);
                                      own->Init();
                                      return own;
                                  }};
};

// The folder of that size (made by Folder(count) on first use), made the current folder.
template <class Folder> Folder& folderOfSize(int count) {
    static std::map<int, std::unique_ptr<Folder>> made;
    auto& one = made[count];
    if (!one)
        one = std::make_unique<Folder>(count);
    std::filesystem::current_path(one->folder);
    return *one;
}

} // namespace benchdata
