#pragma once
// A list of people with the list enhancement, declared in TestXploreList.ui: the file ordered by ID as the window's
// own order, every column sortable by its header (team by team and name), a score column the list does not sort
// (totalled when printed), teams that can be graphed,
// and the ID kept in the row though no column shows it.

#include "lists/XploreClass.h"
#include "ui/BrowseClass.h"
#include "ui/WindowManager.h"
#include "ui_TestXploreList.h"

#include "../ui/PeopleFile.h"

#include <string>

namespace xploretest {

class TestXploreList : public ui::WindowManager {
public:
    TestXploreList() : WindowManager("TestXploreList") {}
    // The file the next window opens.
    static std::string& FileName();

    lists::XploreClass& Xplore() { return xplore_; }
    ui::BrowseClass& Browse() { return browse_; }

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    Ui::TestXploreList form_;
    browsetest::PEOPLE record_{};
    runtime::SqliteFile file_{browsetest::People, &record_};
    ui::BrowseClass browse_;
    lists::XploreClass xplore_;
};

} // namespace xploretest
