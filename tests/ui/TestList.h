#pragma once
// A single-instance list of the test records, declared in TestList.ui: its buttons call TestForm on the list's
// own thread with each request and show the response.

#include "ui/WindowManager.h"
#include "ui_TestList.h"

namespace uitest {

class TestList : public ui::WindowManager {
public:
    TestList() : WindowManager("TestList") {}

    using WindowManager::Run;
    int Run(int number, int request) override;

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeEvent() override;
    ui::Level TakeWindowEvent() override;

private:
    void Refresh();
    void LoadHighlighted();
    void ShowCounts();

    Ui::TestList form_;
    int changes_ = 0;
    int gainFocus_ = 0;
};

} // namespace uitest
