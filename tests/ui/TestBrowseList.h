#pragma once
// A list of people over the people file, declared in TestBrowseList.ui: two orders chosen by tab (by name with an
// entry locator, by team and name with a step locator), a mark column whose icon and colours tell inactive people
// from active ones, and the update buttons calling TestBrowseForm on the list's thread. A pick list when opened to
// select. It shows the list again, keeping its place, when another window posts PeopleChanged.

#include "ui/BrowseClass.h"
#include "ui/WindowManager.h"
#include "ui_TestBrowseList.h"

#include <string>

namespace browsetest {

constexpr int PeopleChanged = 1400;
constexpr int UpdatePeople = 1;
constexpr int ActiveIcon = 1;
constexpr int InactiveIcon = 2;
constexpr int InactiveColour = 0x808080;

class PeopleBrowse : public ui::BrowseClass {
protected:
    void SetQueueRecord(ui::ListRow& row) override;
};

class TestBrowseList : public ui::WindowManager {
public:
    TestBrowseList() : WindowManager("TestBrowseList") {}

    using WindowManager::Run;
    int Run(int number, int request) override;
    ui::BrowseClass& Browse() { return browse_; }

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeEvent() override;

private:
    Ui::TestBrowseList form_;
    PeopleBrowse browse_;
    std::string mark_; // the mark column shows its icon only
};

} // namespace browsetest
