/*
 * Shows the category tree over the thread's data files in a real window and wires the browse
 * controls to it. Init builds the toolbar first, then the tree on the form's view, and last joins
 * the buttons, the options and the toolbar to the tree. A toolbar click is posted as an Accepted
 * event, the way a button on the form reports. Run turns the update numbers given to the sections
 * in Init into calls of registered procedures.
 */
#include "TestTree.h"

#include "data/ThreadFiles.h"
#include "ui/ProcedureRegistry.h"
#include "ui/Requests.h"

#include <QAction>
#include <QBoxLayout>
#include <QToolBar>

namespace treetest {

namespace {
ui::ProcedureRegistration registration("TestTree", &ui::WindowProcedure<TestTree>);

struct Button {
    int number;
    const char* text;
};
constexpr Button Buttons[] = {
    {treelist::toolbar::Insert, "Insert"},          {treelist::toolbar::Change, "Change"},
    {treelist::toolbar::Delete, "Delete"},          {treelist::toolbar::Refresh, "Refresh"},
    {treelist::toolbar::ExpandAll, "Expand All"},   {treelist::toolbar::ContractAll, "Contract All"},
    {treelist::toolbar::ExpandNode, "Expand Node"}, {treelist::toolbar::ContractNode, "Contract Node"},
};
} // namespace

TestTree::TestTree() : WindowManager("TestTree") {}
TestTree::~TestTree() = default;

// Static, so a test can prepare the menu before a window exists; the windows of this class share
// it.
testsupport::AnsweredMenu& TestTree::Menu() {
    static testsupport::AnsweredMenu menu;
    return menu;
}

ui::Level TestTree::Init() {
    Open(form_);
    toolbar_ = new QToolBar(Window());
    // The cast is not checked at run time, so the form's top layout must be a box layout. Position
    // 0 puts the toolbar ahead of the form's own widgets.
    static_cast<QBoxLayout*>(Window()->layout())->insertWidget(0, toolbar_);
    for (const Button& button : Buttons) {
        QAction* action = toolbar_->addAction(button.text);
        action->setObjectName(QString("Toolbar%1").arg(button.number));
        toolbarTarget_.SetButton(button.number, action);
        // The window is the context object, so the connection ends when the window is destroyed.
        QObject::connect(action, &QAction::triggered, Window(), [this, action] { Post(ui::event::Accepted, action); });
    }
    data::QvFileSet& files = data::ThreadFiles();
    tree_ = std::make_unique<CategoryTree>(files, *form_.Tree);
    treelist::UltraTreeClass& tree = tree_->tree;
    // The view joins the window, the queue and the pop-up menu to the tree.
    form_.Tree->Attach(*this, tree, tree_->queue, &Menu());
    // These numbers come back as the first argument of Run and must be ones it knows. Steps are
    // given no update procedure.
    tree_->tasks.AddUpdate(UpdateTaskNumber, true, true, true);
    tree_->categories.AddUpdate(UpdateCategoryNumber, true, true, true);
    tree.SetControls(form_.InsertButton, form_.ChangeButton, form_.DeleteButton, nullptr, nullptr, nullptr,
                     form_.ExpandButton, form_.ContractButton);
    tree.SetOption(treelist::OptEnableKeyboardUpdate, true);
    tree.SetOption(treelist::OptEnableTreeExplode, true);
    tree.SetOption(treelist::OptSelectAfterRefresh, true);
    tree.UseToolbar(toolbarTarget_);
    SetCancelControl(form_.CloseButton);
    return ui::Level::Benign;
}

ui::Level TestTree::TakeAccepted() {
    if (Field() == form_.CloseButton) {
        Close();
        return ui::Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

int TestTree::Run(int number, int request) {
    const char* procedure = number == UpdateTaskNumber       ? "UpdateSchedule"
                            : number == UpdateCategoryNumber ? "UpdateCategories"
                                                             : nullptr;
    if (!procedure)
        return ui::RequestCancelled;
    ui::GlobalRequest() = request;
    // Set before the call, so a procedure that returns without an answer counts as cancelled and a
    // response left from an earlier call is not taken for its own. An unknown number or an
    // unregistered name gives the same result.
    ui::GlobalResponse() = ui::RequestCancelled;
    if (!ui::ProcedureRegistry::global().call(procedure))
        return ui::RequestCancelled;
    return ui::GlobalResponse();
}

} // namespace treetest
