#pragma once
// A window with the tree list over the thread's data files: categories, their tasks, and each task's script steps,
// with the browse toolbar's tree buttons above it. Tasks and categories are changed through the procedures
// registered as "UpdateSchedule" and "UpdateCategories".

#include "TreeFixture.h"
#include "support/AnsweredMenu.h"
#include "treelist/UTTBarTarget.h"
#include "treelist/UltraTreeView.h"
#include "ui/WindowManager.h"
#include "ui_TestTree.h"

#include <memory>

class QToolBar;

namespace treetest {

inline constexpr int UpdateTaskNumber = 1;
inline constexpr int UpdateCategoryNumber = 2;

class TestTree : public ui::WindowManager {
public:
    TestTree();
    ~TestTree() override;
    int Run(int number, int request) override;
    treelist::UltraTreeClass& Tree() { return tree_->tree; }
    CategoryTree& Sections() { return *tree_; }
    treelist::UTTBarTarget& Toolbar() { return toolbarTarget_; }
    static testsupport::AnsweredMenu& Menu();

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    Ui::TestTree form_;
    std::unique_ptr<CategoryTree> tree_;
    treelist::UTTBarTarget toolbarTarget_;
    QToolBar* toolbar_ = nullptr;
};

} // namespace treetest
