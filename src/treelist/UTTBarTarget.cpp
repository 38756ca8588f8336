/*
 * Connects numbered toolbar buttons to a tree's commands and keeps their visibility and enabled
 * state in step with it. Attach names the tree and TakeToolbar prepares the buttons for it.
 * TakeEvent then finds the number of a pressed button and runs the matching command. SetFlags
 * remembers which edit commands are allowed, so that DisplayButtons can apply them again whenever
 * the toolbar is taken.
 */
#include "treelist/UTTBarTarget.h"

#include "treelist/UltraTreeClass.h"

#include <QAction>

#include <utility>

namespace treelist {

void UTTBarTarget::SetButton(int number, QAction* button) {
    buttons_[number] = button;
}

// Null both for a number that was never set and for a button since deleted; show and enable then
// do nothing, so a toolbar may lack some buttons.
QAction* UTTBarTarget::Button(int number) const {
    auto it = buttons_.find(number);
    return it == buttons_.end() ? nullptr : it->second.data();
}

void UTTBarTarget::SetTip(QObject* control, std::string_view tip) {
    tips_[control] = std::string(tip);
}

void UTTBarTarget::show(int number, bool on) {
    if (QAction* button = Button(number))
        button->setVisible(on);
}

void UTTBarTarget::enable(int number, bool on) {
    if (QAction* button = Button(number))
        button->setEnabled(on);
}

// A newly attached tree starts with both pairs offering to expand.
void UTTBarTarget::Attach(UltraTreeClass& tree) {
    tree_ = &tree;
    show(toolbar::ExpandAll, true);
    show(toolbar::ContractAll, false);
    show(toolbar::ExpandNode, true);
    show(toolbar::ContractNode, false);
}

void UTTBarTarget::Release() {
    tree_ = nullptr;
}

bool UTTBarTarget::Owns(QObject* control) const {
    for (const auto& [number, button] : buttons_)
        if (button.data() == control)
            return true;
    return false;
}

void UTTBarTarget::TakeToolbar() {
    for (const auto& [control, tip] : tips_)
        if (auto* button = qobject_cast<QAction*>(control))
            button->setToolTip(QString::fromStdString(tip));
    show(toolbar::Refresh, true);
    // One button of each pair shows, never both and never neither.
    for (auto [first, second] :
         {std::pair{toolbar::ExpandAll, toolbar::ContractAll}, std::pair{toolbar::ExpandNode, toolbar::ContractNode}}) {
        QAction* a = Button(first);
        QAction* b = Button(second);
        // The second button's visibility is the pair's remembered state. If ContractAll was
        // showing, it stays and ExpandAll is hidden; if it is hidden or missing, ExpandAll shows.
        const bool secondShown = b && b->isVisible();
        show(first, !secondShown);
        if (a && secondShown)
            show(second, true);
    }
    // Relies on the scroll buttons having consecutive numbers, 2004 to 2009.
    for (int number = toolbar::Bottom; number <= toolbar::Up; ++number)
        enable(number, true);
    enable(toolbar::History, false);
    enable(toolbar::Help, true);
    DisplayButtons();
}

bool UTTBarTarget::TryTakeToolbar() {
    if (!tree_ || !tree_->Host().Usable())
        return false;
    TakeToolbar();
    return true;
}

void UTTBarTarget::DisplayButtons() {
    // The flags follow the button numbers from Insert on: flags_[2] belongs to 2000 + 2, which is
    // Delete. SetFlags must fill them in that order.
    for (int i = 0; i < 4; ++i)
        enable(toolbar::Insert + i, flags_[i]);
}

void UTTBarTarget::SetFlags(bool insert, bool change, bool remove, bool select) {
    flags_[0] = insert;
    flags_[1] = change;
    flags_[2] = remove;
    flags_[3] = select;
    DisplayButtons();
}

void UTTBarTarget::ShowNodeButton(bool open) {
    show(toolbar::ExpandNode, !open);
    show(toolbar::ContractNode, open);
}

bool UTTBarTarget::TakeEvent(QObject* control) {
    if (!tree_)
        return false;
    // Stays 0 when no button matches, which leads to the default case and the answer false.
    int number = 0;
    for (const auto& [n, button] : buttons_)
        if (button.data() == control)
            number = n;
    // Taken before any command runs, since a command may change the tree's current choice.
    const int row = tree_->CurrentChoice;
    switch (number) {
    case toolbar::Insert:
        tree_->Insert();
        break;
    case toolbar::Change:
        tree_->Change();
        break;
    case toolbar::Delete:
        tree_->Delete();
        break;
    case toolbar::Select:
        tree_->Select();
        break;
    case toolbar::Refresh:
        tree_->RefreshTree(RefreshKeepPlace);
        break;
    case toolbar::ExpandAll:
        tree_->RefreshTree(RefreshExpandAll);
        // The pair is swapped after the refresh, so the button on show offers the opposite action.
        show(toolbar::ExpandAll, false);
        show(toolbar::ContractAll, true);
        break;
    case toolbar::ContractAll:
        tree_->RefreshTree(RefreshContractAll);
        show(toolbar::ContractAll, false);
        show(toolbar::ExpandAll, true);
        break;
    case toolbar::ExpandNode:
        tree_->ExpandNode(row, 1);
        tree_->Redisplay();
        ShowNodeButton(true);
        break;
    case toolbar::ContractNode:
        tree_->ContractNode(row, 1);
        tree_->Host().ShowRows();
        ShowNodeButton(false);
        break;
    default:
        // The scroll buttons become offsets from Bottom: PageUp, 2007, is passed on as 3. Other
        // numbers, such as Help and History, are left to the caller by answering false.
        if (number >= toolbar::Bottom && number <= toolbar::Up) {
            tree_->TakeVCRScroll(number - toolbar::Bottom);
            break;
        }
        return false;
    }
    return true;
}

} // namespace treelist
