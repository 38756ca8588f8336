#pragma once
// A form over TestRecord in every request mode, declared in TestForm.ui.

#include "ui/WindowManager.h"
#include "ui_TestForm.h"

#include <string>
#include <vector>

namespace uitest {

// The form's field-history key (Ctrl+') and a key it alerts for itself (Alt+F11).
constexpr int TestHistoryKey = 734;
constexpr int TestAlertKey = 1146;

// A user event the form posts to the open test list when it saved a record.
constexpr int TestChanged = 1346;

// What the last forms did, for the tests to read after they closed.
struct TestFormLog {
    std::vector<std::string> acceptedInPass; // controls accepted while OK accepts every field
    std::vector<std::string> selected;       // controls that got the focus
    std::vector<int> alerts;                 // key codes of AlertKey events
    void clear() { *this = TestFormLog{}; }
};
TestFormLog& FormLog();

class TestForm : public ui::WindowManager {
public:
    TestForm() : WindowManager("TestForm") {}

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeSelected() override;
    ui::Level TakeCompleted() override;
    ui::Level TakeFieldEvent() override;
    void SetAlerts() override;

private:
    Ui::TestForm form_;
    bool viewOnly_ = false;
};

} // namespace uitest
