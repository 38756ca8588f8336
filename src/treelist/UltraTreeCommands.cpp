/*
 * Turns keys, mouse events, buttons, the pop-up menu and the tool bar into operations on the tree.
 * TakeEvent receives the window's events and picks the handler by control; alert keys go on
 * through aq_, which pairs a key with an action, and menu choices go by name. Updates and
 * selecting work on CurrentChoice, which NewSelection copies from the host list, so a change of
 * row has to pass through NewSelection before such a command runs. Expanding and contracting
 * change the queue first and then have the host show it again. PrepareTree sets up the keys when
 * the window opens.
 */
#include "treelist/UltraTreeClass.h"

#include "runtime/DataFile.h"
#include "treelist/UTTBarTarget.h"
#include "ui/Events.h"
#include "ui/PopupMenu.h"
#include "ui/Requests.h"
#include "ui/WindowManager.h"

#include <algorithm>
#include <cstdlib>

namespace treelist {

namespace {

// The pop-up commands: their names, and the texts the menu shows.
struct PopupItem {
    std::string_view name;
    std::string_view text;
};
// The order counts: ShowPopup pairs the first four with its allowed flags, puts the separator
// before the fifth and uses the chosen number as an index here. The names must match those
// TakePopupAction compares, as an unknown name does nothing.
constexpr PopupItem PopupItems[] = {
    {"Insert", "&Insert"},
    {"Change", "&Change"},
    {"Delete", "&Delete"},
    {"Select", "&Select"},
    {"ExpandAll", "&Expand All"},
    {"ContractAll", "C&ontract All"},
    {"ExpandNode", "Expand &Node"},
    {"ContractNode", "Contr&act Node"},
    {"RefreshNode", "&Refresh Node"},
    {"RefreshTree", "Refresh &Tree"},
};
// Placeholder keys of the actions until SetAlerts gives them theirs.
constexpr int PlaceholderKey = 800;

} // namespace

// ---- keys and controls ----

void UltraTreeClass::SetAlert(int action, int keycode) {
    // The lookup is by action, so giving an action a new key replaces the old one instead of
    // adding a second entry.
    auto it = std::find_if(aq_.begin(), aq_.end(), [&](const Alert& a) { return a.action == action; });
    if (it != aq_.end())
        it->key = keycode;
    else
        aq_.push_back(Alert{keycode, action});
    if (window_ && keycode != treekey::DoubleClickKey && keycode > PlaceholderKey + 12)
        window_->Alert(keycode);
}

// An action whose option is off keeps the key it had: after PrepareTree with EnableKeyboardUpdate
// off, ActInsert still sits on 800 + 2 = 802. Switching an option on later takes another call.
void UltraTreeClass::SetAlerts() {
    namespace k = treekey;
    SetAlert(ActNextUp, k::Ctrl + k::PgUp);
    SetAlert(ActNextDown, k::Ctrl + k::PgDn);
    SetAlert(ActDoubleClick, k::DoubleClickKey);
    SetAlert(ActContractNode, k::Ctrl + k::Up);
    SetAlert(ActExpandNode, k::Ctrl + k::Down);
    SetAlert(ActContractNodeAll, k::Ctrl + k::Left);
    SetAlert(ActExpandNodeAll, k::Ctrl + k::Right);
    if (EnableKeyboardUpdate) {
        SetAlert(ActInsert, k::Insert);
        SetAlert(ActDelete, k::Delete);
        SetAlert(ActChange, k::Ctrl + k::Enter);
    }
    if (EnableTreeExplode) {
        SetAlert(ActContractTree, k::Shift + k::Up);
        SetAlert(ActExpandTree, k::Shift + k::Down);
    }
}

// The target is kept by address and not owned, so it must live as long as the tree may use it.
void UltraTreeClass::UseToolbar(UTTBarTarget& target) {
    toolbar_ = &target;
    target.Attach(*this);
    AcceptToolbar = true;
}

// Null is allowed for a command without a button: EnableButtons skips it, and TakeEvent has
// returned on a null control before it compares these. EnableButtons sets the state of the first
// four; the node and tree buttons are left as they are.
void UltraTreeClass::SetControls(QObject* insert, QObject* change, QObject* remove, QObject* select,
                                 QObject* explodeNode, QObject* collapseNode, QObject* explodeTree,
                                 QObject* collapseTree) {
    insertControl_ = insert;
    changeControl_ = change;
    deleteControl_ = remove;
    selectControl_ = select;
    explodeNodeControl_ = explodeNode;
    collapseNodeControl_ = collapseNode;
    explodeTreeControl_ = explodeTree;
    collapseTreeControl_ = collapseTree;
}

// isList chooses the event that refills the tree in TakeEvent: NewSelection for a list, Accepted
// for another control.
void UltraTreeClass::SetLinkedControl(QObject* control, bool isList) {
    linkedControl_ = control;
    linkedIsList_ = isList;
}

void UltraTreeClass::SetSheet(QObject* sheet, int tab) {
    mySheet_ = sheet;
    myTab_ = tab;
}

// ---- commands ----

void UltraTreeClass::UpdateAction(int request) {
    // The current choice must still be the row selected in the list; otherwise the request is
    // dropped rather than applied to a different row.
    const int row = CurrentChoice;
    if (treeQ_->empty() || row < 1 || row > int(treeQ_->size()) || host_->SelectedRow() != row)
        return;
    TreeSection* section = SectionOf(row);
    if (!section || section->MyType == SectionType::Header || section->MyType == SectionType::Footer)
        return;
    const SetRow& own = SetQ(section->SectionID);
    int procedure = own.Update;
    if (request == ui_insert) {
        // An insert goes to the first child set of the row's set, so that set's AllowInsert and
        // procedure decide, not the row's own. A set without children takes the insert itself when
        // EnableLastLevelInserts is on.
        const SetRow* target = nullptr;
        if (!own.CHQ.empty())
            target = &SetQ(own.CHQ.front().ChildID);
        else if (EnableLastLevelInserts)
            target = &own;
        if (!target || !target->S->AllowInsert || !target->Update)
            return;
        procedure = target->Update;
        SyncNode(row);
        // The clear comes before the link fields are assigned; the other way round it could wipe
        // the values just put in.
        if (runtime::DataFile* file = target->S->File())
            file->clear();
        // A child of the current node, or (last level) a sibling under the same parent.
        target->LinkFields.AssignRightToLeft();
    } else {
        if (request == ui_change && !section->AllowChange)
            return;
        if (request == ui_delete && !section->AllowDelete)
            return;
        if (!procedure)
            return;
        SyncNode(row);
    }
    // Any result but RequestCompleted ends here, so a cancelled form leaves the queue as it was.
    if (!window_ || window_->Run(procedure, request) != ui::RequestCompleted)
        return;
    // Level and parent are read now because a delete takes the row out of the queue. The parent
    // lies above the row, so its number stays right after the removal.
    const int level = std::abs(GetLevel(row));
    int parent = ParentRow(row);
    int selected = row;
    if (request == ui_delete) {
        // Descendants go first, then the register and the set entry. These are found by row
        // number, so Remove has to come last.
        ContractNode(row, 1);
        DropRegister(row);
        ReleaseSet(GetPosQ(row));
        Remove(row);
        // Deleting row 5 of 5 leaves 4 rows and selects row 4; deleting the last remaining row
        // gives 0 and selects nothing. The rows are shown before selecting, so that the host knows
        // the shortened queue.
        selected = std::min(row, int(treeQ_->size()));
        host_->ShowRows();
        if (selected > 0)
            host_->SelectRow(selected);
        CurrentChoice = selected;
    }
    // With a RootLevel of 0, a change on level 1 refreshes the whole tree, while one on level 2
    // refreshes its parent's branch, unless RefreshTreeAfterUpdate is on.
    if (RefreshTreeAfterUpdate || level <= RootLevel + 1 || parent == 0) {
        RefreshTree(RefreshKeepPlace);
    } else {
        RefreshNode(parent);
        // The refreshed branch may hold fewer rows than before, hence the limit.
        host_->SelectRow(std::min(selected, int(treeQ_->size())));
    }
    host_->ShowRows();
}

void UltraTreeClass::Select() {
    const int row = CurrentChoice;
    if (row < 1 || row > int(treeQ_->size()))
        return;
    // The row is synced even when selecting is not allowed; the flags below decide just whether
    // the window closes.
    SyncNode(row);
    TreeSection* section = SectionOf(row);
    if (Selecting && section && section->AllowSelect && window_) {
        // The response is set before the close is posted, so the window already has its result
        // when it closes.
        window_->SetResponse(ui::RequestCompleted);
        window_->Post(ui::event::CloseWindow);
    }
}

void UltraTreeClass::ClearBuffers() {
    // Sets of other types, such as headers and footers, are passed over, and so is a set whose
    // File() is null.
    for (SetRow& set : setQ_)
        if (set.Type == SectionType::File || set.Type == SectionType::View)
            if (runtime::DataFile* file = set.S->File())
                file->clear();
}

void UltraTreeClass::NewSelection() {
    LastChoice = CurrentChoice;
    // CurrentChoice takes the list's answer even when that is 0 for no selection, which is why
    // UpdateAction and Select test its range again.
    CurrentChoice = host_->SelectedRow();
    if (CurrentChoice < 1 || CurrentChoice > int(treeQ_->size()))
        return;
    // Clearing before SyncNode keeps values of the previous row from staying in buffers that the
    // new row does not fill.
    ClearBuffers();
    CurrentSection = GetSectionID(CurrentChoice);
    CurrentLevel = GetLevel(CurrentChoice);
    CurrentPosition = GetPosition(CurrentChoice);
    SyncNode(CurrentChoice);
    EnableButtons();
    TakeNewSelection();
    // Asked last, because the menu's flags and commands work on the row made current above.
    if (host_->RightClicked())
        ShowPopup();
}

void UltraTreeClass::EnableButtons() {
    // Without a section, or on a header or footer, the four flags come out false. Insert follows
    // the first child set, since UpdateAction puts the new record there; change, delete and select
    // follow the row's own section.
    TreeSection* section = SectionOf(CurrentChoice);
    const bool record = section && section->MyType != SectionType::Header && section->MyType != SectionType::Footer;
    bool insert = false;
    if (record) {
        const SetRow& own = SetQ(section->SectionID);
        if (!own.CHQ.empty())
            insert = SetQ(own.CHQ.front().ChildID).S->AllowInsert;
        else if (EnableLastLevelInserts)
            insert = section->AllowInsert;
    }
    const bool change = record && section->AllowChange;
    const bool remove = record && section->AllowDelete;
    const bool select = record && section->AllowSelect;
    for (auto [control, on] : {std::pair{insertControl_, insert}, std::pair{changeControl_, change},
                               std::pair{deleteControl_, remove}, std::pair{selectControl_, select}})
        if (control)
            host_->Enable(control, on);
    if (toolbar_)
        toolbar_->SetFlags(insert, change, remove, select);
}

void UltraTreeClass::ShowPopup() {
    if (!popup_)
        return;
    TreeSection* section = SectionOf(CurrentChoice);
    const bool allowed[] = {section && section->AllowInsert, section && section->AllowChange,
                            section && section->AllowDelete, section && section->AllowSelect};
    // A refused command gets a leading ~, so with Insert refused the text starts
    // "~&Insert|&Change|". At i = 4 the separator is added, giving "&Select|-|&Expand All".
    std::string items;
    for (std::size_t i = 0; i < std::size(PopupItems); ++i) {
        if (!items.empty())
            items += '|';
        if (i == 4)
            items += "-|";
        if (i < 4 && !allowed[i])
            items += '~';
        items += PopupItems[i].text;
    }
    const int chosen = popup_->Popup(items);
    // The choice is taken as counting commands without the separator: 5 gives PopupItems[4],
    // ExpandAll. Numbers outside the table do nothing.
    if (chosen >= 1 && chosen <= int(std::size(PopupItems)))
        TakePopupAction(PopupItems[std::size_t(chosen - 1)].name);
}

void UltraTreeClass::TakePopupAction(std::string_view item) {
    const int row = CurrentChoice;
    if (item == "Insert")
        Insert();
    else if (item == "Change")
        Change();
    else if (item == "Delete")
        Delete();
    else if (item == "Select")
        Select();
    else if (item == "ExpandAll")
        RefreshTree(RefreshExpandAll);
    else if (item == "ContractAll")
        RefreshTree(RefreshContractAll);
    else if (item == "ExpandNode") {
        // The 1 is what the ActExpandNodeAll key passes too; the plain key and the list's own
        // expand pass 0.
        ExpandNode(row, 1);
        Redisplay();
    } else if (item == "ContractNode") {
        ContractNode(row, 1);
        host_->ShowRows();
    } else if (item == "RefreshNode")
        RefreshNode(row);
    else if (item == "RefreshTree")
        RefreshTree(RefreshKeepPlace);
}

void UltraTreeClass::TakeVCRScroll(int direction) {
    using namespace treekey;
    // The direction is an index into this table: 0 presses Ctrl+End, 2 presses PgDn, 5 presses Up,
    // and values outside 0 to 5 are ignored.
    static constexpr int keys[] = {Ctrl + End, Ctrl + Home, PgDn, PgUp, Down, Up};
    if (direction >= 0 && direction < int(std::size(keys)))
        host_->PressKey(keys[direction]);
}

void UltraTreeClass::Walk(int direction) {
    const int row = host_->SelectedRow();
    if (row < 1)
        return;
    const int level = std::abs(GetLevel(row));
    // On the top level the step is a plain cursor key, which moves to the neighbouring shown row.
    if (level <= 1) {
        host_->PressKey(direction > 0 ? treekey::Down : treekey::Up);
        return;
    }
    // To the next (or previous) node on the same level under the same parent; nothing beyond it.
    for (int at = row + direction; at >= 1 && at <= int(treeQ_->size()); at += direction) {
        // With rows on levels 1, 2, 3, 2 and a walk down from row 2, row 3 is deeper and passed
        // over, and row 4 is selected. A lower level means that the parent's branch has ended.
        const int other = std::abs(GetLevel(at));
        if (other < level)
            return;
        if (other == level) {
            host_->SelectRow(at);
            // Called directly, so that CurrentChoice and the buffers match the new row on return,
            // without waiting for the list's event.
            NewSelection();
            return;
        }
    }
}

void UltraTreeClass::SwapToolbarButtons() {
    // A negative level marks a closed node. Levels 2 then 3 give true; -2 then 2, or 2 then 2,
    // give false. The size test keeps the look at the next row inside the queue.
    if (toolbar_ && AcceptToolbar)
        toolbar_->ShowNodeButton(GetLevel(CurrentChoice) >= 0 && CurrentChoice < int(treeQ_->size()) &&
                                 std::abs(GetLevel(CurrentChoice + 1)) > std::abs(GetLevel(CurrentChoice)));
}

void UltraTreeClass::TakeAlert(int keycode) {
    auto it = std::find_if(aq_.begin(), aq_.end(), [&](const Alert& a) { return a.key == keycode; });
    if (it == aq_.end())
        return;
    const int row = host_->SelectedRow();
    switch (it->action) {
    case ActInsert:
        Insert();
        break;
    case ActChange:
        Change();
        break;
    case ActDelete:
        Delete();
        break;
    case ActDoubleClick:
        // A double click on the expand box is meant for opening or closing the node, so it must
        // not start a change as well.
        if (!host_->OnExpandBox())
            Change();
        break;
    case ActContractTree:
        RefreshTree(RefreshContractAll);
        break;
    case ActExpandTree:
        RefreshTree(RefreshExpandAll);
        break;
    case ActContractNode:
    case ActContractNodeAll:
        ContractNode(row, it->action == ActContractNodeAll ? 1 : 0);
        host_->ShowRows();
        // Contracting takes away rows below the node, so its own number still holds.
        host_->SelectRow(row);
        break;
    case ActExpandNode:
    case ActExpandNodeAll:
        ExpandNode(row, it->action == ActExpandNodeAll ? 1 : 0);
        Redisplay();
        host_->SelectRow(row);
        break;
    case ActNextDown:
        Walk(1);
        break;
    case ActNextUp:
        Walk(-1);
        break;
    default:
        break;
    }
    // The range test relies on the four node actions having consecutive values, 5 to 8. The
    // iterator is read again after the action has run, so an action must not add entries to aq_;
    // once PrepareTree has entered all twelve, SetAlert just replaces their keys.
    if (it->action >= ActContractNode && it->action <= ActExpandNodeAll)
        SwapToolbarButtons();
}

void UltraTreeClass::PrepareTree() {
    // Every action waits on a key of its own until SetAlerts gives it the real one.
    for (int action = ActDoubleClick; action <= ActExpandTree; ++action)
        SetAlert(action, PlaceholderKey + action);
    // This has to follow the loop, or the placeholders would overwrite the real keys. Keys set
    // through SetAlert before the window opens are replaced here.
    SetAlerts();
    SetOptions();
    SetPopups();
    prepared_ = true;
}

// Controls are tested in a fixed order: the window itself (null), the list, the tool bar, the
// sheet, the linked control, then the buttons. Every path returns Benign.
ui::Level UltraTreeClass::TakeEvent(int event, QObject* control, int keycode) {
    namespace e = ui::event;
    if (!host_)
        return ui::Level::Benign;
    if (control == nullptr) {
        if (event == e::OpenWindow) {
            PrepareTree();
            RefreshTree(0);
        } else if (event == ContractAllEvent) {
            RefreshTree(RefreshContractAll);
        } else if (event == RefreshEvent) {
            RefreshTree(RefreshKeepPlace);
        }
        return ui::Level::Benign;
    }
    if (control == listBox_) {
        switch (event) {
        case e::AlertKey:
            TakeAlert(keycode);
            break;
        case ExpandedEvent:
            // For this event and ContractedEvent, keycode carries the queue row, not a key.
            ExpandNode(keycode, 0);
            Redisplay();
            host_->SelectRow(keycode);
            break;
        case ContractedEvent:
            ContractNode(keycode, 0);
            host_->ShowRows();
            host_->SelectRow(keycode);
            break;
        case e::NewSelection:
            this->NewSelection();
            break;
        case e::Selected:
            if (AcceptToolbar && toolbar_)
                toolbar_->TakeToolbar();
            break;
        default:
            break;
        }
        return ui::Level::Benign;
    }
    // Events of the tool bar's controls end here whatever they are, though just Accepted has an
    // effect.
    if (toolbar_ && toolbar_->Owns(control)) {
        if (event == e::Accepted)
            toolbar_->TakeEvent(control);
        return ui::Level::Benign;
    }
    if (control == mySheet_ && event == e::NewSelection) {
        // A tree on a sheet is filled when it becomes usable and is still empty; one that has rows
        // is not loaded again.
        if (treeQ_->empty() && host_->Usable())
            RefreshTree(0);
        return ui::Level::Benign;
    }
    if (control == linkedControl_ &&
        ((linkedIsList_ && event == e::NewSelection) || (!linkedIsList_ && event == e::Accepted))) {
        RefreshTree(0);
        return ui::Level::Benign;
    }
    if (event != e::Accepted)
        return ui::Level::Benign;
    const int row = CurrentChoice;
    if (control == insertControl_)
        Insert();
    else if (control == changeControl_)
        Change();
    else if (control == deleteControl_)
        Delete();
    else if (control == selectControl_)
        Select();
    else if (control == explodeNodeControl_) {
        ExpandNode(row, 1);
        Redisplay();
    } else if (control == collapseNodeControl_) {
        ContractNode(row, 1);
        host_->ShowRows();
    } else if (control == explodeTreeControl_)
        RefreshTree(RefreshExpandAll);
    else if (control == collapseTreeControl_)
        RefreshTree(RefreshContractAll);
    return ui::Level::Benign;
}

} // namespace treelist
