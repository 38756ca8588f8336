#pragma once
// People files for the benchmarks, made once per run in a folder of their own and removed at its end.

#include "../tests/ui/FakeBrowseHost.h"
#include "../tests/ui/PeopleFile.h"

#include "ui/BrowseClass.h"
#include "ui/Events.h"
#include "ui/ListFormat.h"

#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

namespace benchpeople {

using namespace browsetest;

// The files, made once per run in a folder of their own.
class Files {
public:
    ~Files() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& of(int rows) {
        auto found = names_.find(rows);
        if (found != names_.end())
            return found->second;
        const std::filesystem::path folder = folder_ / std::to_string(rows);
        std::filesystem::create_directories(folder);
        createPeople(peopleIn(folder), rows);
        return names_[rows] = peopleIn(folder);
    }

private:
    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("velmora-bench-people-" + std::to_string(getpid()));
    std::map<int, std::string> names_;
};

Files& files() {
    static Files made;
    return made;
}

// A list of the people by name, its columns as a list window shows them: name, team, joined and score.
inline constexpr char ListFormatText[] = "60L~Name~@s16@30L~Team~@s8@45R~Joined~@d6@30R~Score~@n5@";
inline void setUpList(ui::BrowseClass& browse, runtime::SqliteFile& file, ui::BrowseHost& host) {
    browse.Init(file, host, nullptr);
    ui::ListFormatError error;
    browse.SetFormat(*ui::ListFormat::parse(ListFormatText, error));
    for (const char* field : {"PEO:Name", "PEO:Team", "PEO:Joined", "PEO:Score"})
        browse.AddField(field);
    browse.AddSortOrder(ByName, ui::StepKind::String);
}

// The list opened on a people file as its window opens it, ready to be read from its first row.
struct OpenList {
    explicit OpenList(const std::string& name) : file(People, &record) {
        file.setName(name);
        opened = file.open() == runtime::ErrorCode::NoError;
        if (!opened)
            return;
        setUpList(browse, file, host);
        browse.TakeEvent(ui::event::OpenWindow, nullptr, 0);
    }

    PEOPLE record{};
    runtime::SqliteFile file;
    FakeHost host;
    ui::BrowseClass browse;
    bool opened = false;
};

// Rows read between two samples of the heap, and the heap in use now.
inline constexpr std::int64_t SampleEvery = 1000;
inline long long heapInUse() {
    return (long long)mallinfo2().uordblks;
}

} // namespace benchpeople
