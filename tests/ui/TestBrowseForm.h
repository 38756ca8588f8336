#pragma once
// A form over the people file in every request mode, declared in TestBrowseForm.ui, writing through the thread's
// relation manager.

#include "ui/RelationPrimaryFile.h"
#include "ui/WindowManager.h"
#include "ui_TestBrowseForm.h"

#include <memory>

namespace browsetest {

class TestBrowseForm : public ui::WindowManager {
public:
    TestBrowseForm() : WindowManager("TestBrowseForm") {}

protected:
    ui::Level Init() override;

private:
    Ui::TestBrowseForm form_;
    std::unique_ptr<ui::RelationPrimaryFile> primary_;
};

} // namespace browsetest
