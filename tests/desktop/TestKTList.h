#pragma once
// A list of people on the list browse with View and Copy, declared in TestKTList.ui, and the person form it
// calls (TestPersonForm.ui), which notes how it was opened.

#include "desktop/KTBrowseClass.h"
#include "runtime/ErrorClass.h"
#include "runtime/FileManager.h"
#include "runtime/RelationManager.h"
#include "ui/RelationPrimaryFile.h"
#include "ui/WindowManager.h"
#include "ui_TestKTList.h"
#include "ui_TestPersonForm.h"

#include "../ui/PeopleFile.h"

#include <memory>
#include <string>
#include <vector>

namespace kttest {

struct PeopleFiles {
    PeopleFiles();
    browsetest::PEOPLE record{};
    runtime::SqliteFile file{browsetest::People, &record};
    runtime::ErrorClass errors;
    runtime::FileManager manager;
    runtime::RelationManager relation;
};
std::string& PeopleFileName();
PeopleFiles& ThreadPeople();

// How the person form was opened: its request, whether as a copy, and the name it showed.
struct FormOpening {
    int request;
    bool copy;
    std::string name;
};
std::vector<FormOpening>& Openings();

class TestPersonForm : public ui::WindowManager {
public:
    TestPersonForm() : WindowManager("TestPersonForm") {}

protected:
    ui::Level Init() override;

private:
    Ui::TestPersonForm form_;
    std::unique_ptr<ui::RelationPrimaryFile> primary_;
};

class TestKTList : public ui::WindowManager {
public:
    static constexpr int UpdatePeople = 1;
    TestKTList() : WindowManager("TestKTList") {}
    using WindowManager::Run;
    int Run(int number, int request) override;
    desktop::KTBrowseClass& Browse() { return browse_; }
    Ui::TestKTList& Form() { return form_; }
    // The list's pop-up menu for the next window (one at the mouse when none).
    static ui::PopupMenu*& Menu();

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    Ui::TestKTList form_;
    desktop::KTBrowseClass browse_;
};

} // namespace kttest
