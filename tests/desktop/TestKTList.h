#pragma once
// A list of people on the list browse with View and Copy, declared in TestKTList.ui, and the person form it
// calls (TestPersonForm.ui), which notes how it was opened.

#include "desktop/KTBrowseClass.h"
#include "ui/RelationPrimaryFile.h"
#include "ui/WindowManager.h"
#include "ui_TestKTList.h"
#include "ui_TestPersonForm.h"

#include "../ui/PeopleFiles.h"

#include <memory>
#include <string>
#include <vector>

namespace kttest {

using browsetest::PeopleFileName;
using browsetest::PeopleFiles;
using browsetest::ThreadPeople;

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

// Sets up a people list on the browse with View and Copy, its update procedure the person form.
bool SetUpPeopleList(ui::WindowManager& window, desktop::KTBrowseClass& browse, ui::ListView& list,
                     QAbstractButton* insert, QAbstractButton* change, QAbstractButton* view, QAbstractButton* copy,
                     ui::PopupMenu* menu);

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
