/*
 * Runs one browse over either of two step tables: owner_ picks the record type, its key and the
 * matching store. Setup has to come first, since it creates store_ and keeps the ownerId_ pointer
 * that later methods dereference. Adding, deleting and moving first take the highlighted step's
 * number, then let the editor or the store change the records, and finally reposition the list.
 * The thread's record buffers are shared state: the browse, the editor call and the methods here
 * read and write the same ones.
 */
#include "scripts/ScriptStepList.h"

#include "data/RecordTypes.h"
#include "data/ThreadFiles.h"
#include "runtime/SqliteFile.h"
#include "scripting/DescribeScriptItem.h"
#include "scripting/StoredScriptSteps.h"
#include "scripts/MoveScriptStep.h"
#include "scripts/ScriptListEnhancement.h"
#include "ui/Dialogs.h"
#include "ui/Events.h"
#include "ui/ListView.h"
#include "ui/Requests.h"
#include "ui/WindowManager.h"

#include <algorithm>

namespace scripts {

namespace {
constexpr std::string_view OwnerBinding = "Owner:ID";
constexpr std::string_view DetailsBinding = "Step:Details";
} // namespace

ScriptStepList::ScriptStepList(StepOwner owner, std::size_t detailsWidth)
    : owner_(owner), detailsWidth_(detailsWidth) {}

ScriptStepList::~ScriptStepList() = default;

bool ScriptStepList::Setup(ui::WindowManager& window, ui::ListView& list, const data::LONG* ownerId, int askProcedure,
                           ScriptListEnhancement* enhancement) {
    data::QvFileSet& files = data::ThreadFiles();
    // The pointer is kept, not the number, so the caller's variable must outlive the list.
    ownerId_ = ownerId;
    const bool task = owner_ == StepOwner::Task;
    if (task)
        store_ = std::make_unique<TaskScriptSteps>(files);
    else
        store_ = std::make_unique<TemplateScriptSteps>(files);
    runtime::DataFile& file = task ? files.File<data::SCRIPTING>() : files.File<data::SCRIPTTEMPLATEDETAILS>();
    // A file that is not an SqliteFile makes this reference cast throw std::bad_cast.
    Init(dynamic_cast<runtime::SqliteFile&>(file), list, &list);
    Bindings().bind(OwnerBinding, ownerId);
    // Bound by address: the Details column shows whatever details_ holds when a row is filled.
    Bindings().bind(DetailsBinding, &details_);
    if (!list.Attach(window, *this))
        return false;
    const std::string action = task ? "SCR:Action" : "QVD:Action";
    const std::string ownerField = task ? "SCR:ID" : "QVD:Wiz_ID";
    const std::string sequence = task ? "SCR:Sequence" : "QVD:Sequence";
    if (enhancement) {
        enhancement->Init(window, *this, list, lists::SortMark::Header);
        enhancement->AddField({action, "Action", true});
        enhancement->AddField({std::string(DetailsBinding), "Details", false});
        enhancement->AddField({ownerField, "Owner of the step", true});
        enhancement->AddField({sequence, "Step number", true});
        enhancement->KeepToOwner(ownerField, std::string(OwnerBinding));
    } else {
        AddField(action);
        AddField(DetailsBinding);
    }
    AddSortOrder(task ? data::SCRIPTING::KeyID : data::SCRIPTTEMPLATEDETAILS::K_Wiz_ID, ui::StepKind::Long);
    // The range ties the owner field to the bound owner number, so a changed number selects
    // another owner's steps.
    AddRange(ownerField, OwnerBinding);
    AddLocator(ui::LocatorKind::Step);
    SetAskProcedure(askProcedure);
    if (enhancement) {
        if (!enhancement->AddAllColumnSortOrders())
            return false;
        enhancement->KeepFileSequenceToOwner();
    }
    return true;
}

void ScriptStepList::SetQueueRecord(ui::ListRow& row) {
    data::QvFileSet& files = data::ThreadFiles();
    // A template step is copied into a local SCRIPTING, so one describing routine serves both
    // tables and the task buffer is not overwritten.
    data::SCRIPTING step;
    if (owner_ == StepOwner::Task)
        step = files.record<data::SCRIPTING>();
    else
        data::copyRecord(step, files.record<data::SCRIPTTEMPLATEDETAILS>());
    details_ = DescribeScriptItem(step);
    if (details_.size() > detailsWidth_)
        details_.resize(detailsWidth_);
    // The base call comes last because the row's Details column is bound to details_, which must
    // already hold this row's text.
    BrowseClass::SetQueueRecord(row);
}

data::LONG ScriptStepList::Highlighted() {
    // The record is brought into the buffer before its number is read from there. A failed read
    // gives 0 just as an empty list does, so callers treat both as no step.
    if (Records() == 0 || UpdateViewRecord() != runtime::ErrorCode::NoError)
        return 0;
    data::QvFileSet& files = data::ThreadFiles();
    return owner_ == StepOwner::Task ? data::LONG(files.record<data::SCRIPTING>().Sequence)
                                     : data::LONG(files.record<data::SCRIPTTEMPLATEDETAILS>().Sequence);
}

int ScriptStepList::RunEditor(int request) {
    data::QvFileSet& files = data::ThreadFiles();
    const bool copy = request == ui::InsertRecord && ui::GlobalCopy();
    // A copy keeps the buffer, as its values are what the editor starts from; a plain new step
    // starts from an empty record.
    if (request == ui::InsertRecord && !copy) {
        if (owner_ == StepOwner::Task)
            files.record<data::SCRIPTING>() = {};
        else
            files.record<data::SCRIPTTEMPLATEDETAILS>() = {};
    }
    // CopyMode is set just for the editor call and put back to 0 afterwards, so a later call does
    // not start as a copy.
    files.globals().GLO.CopyMode = copy ? 1 : 0;
    const int response = ui::CallForm<UpdateScripting>(request, owner_);
    files.globals().GLO.CopyMode = 0;
    return response;
}

int ScriptStepList::AddStep(bool copy) {
    // Read before the editor runs, because the editor works on the same buffers and the list
    // position may change.
    const data::LONG mark = Highlighted();
    // A copy with no step highlighted has nothing to copy and becomes a plain insert.
    const int response = copy && mark != 0 ? AskCopy() : Ask(ui::InsertRecord);
    const data::LONG added = data::ThreadFiles().record<data::SCRIPTING>().Sequence;
    // The new step goes right after the step that was highlighted; with none it stays where the editor put it.
    data::LONG landed = added;
    // With step 3 highlighted and the new step at 8, it is moved to follow 3; with 7 highlighted,
    // 8 is already the next number and no move is made.
    if (response == ui::RequestCompleted && mark != 0 && added != mark + 1)
        landed = MoveScriptStep(*store_, ui::dialogs(), *ownerId_, added, MoveMode::AfterInsert, mark);
    if (response == ui::RequestCompleted)
        Highlight(landed);
    else
        ResetFromFile();
    return response;
}

ui::Level ScriptStepList::TakeEvent(int event, QObject* control, int keycode) {
    // The null check keeps an event without a control from matching a copy button that was not
    // set.
    if (event == ui::event::Accepted && control && control == CopyControl()) {
        AddStep(true);
        return ui::Level::Benign;
    }
    return KTBrowseClass::TakeEvent(event, control, keycode);
}

int ScriptStepList::EditStep() {
    if (Highlighted() == 0)
        return ui::RequestCancelled;
    return Ask(ui::ChangeRecord);
}

int ScriptStepList::DeleteStep() {
    // The number is needed after the record is gone, both to renumber and to choose the next
    // highlight.
    const data::LONG removed = Highlighted();
    if (removed == 0)
        return ui::RequestCancelled;
    const int response = Ask(ui::DeleteRecord);
    if (response == ui::RequestCompleted) {
        // With 3 deleted from 1 to 5, the old 4 and 5 become 3 and 4 and the list goes to 2.
        // Deleting 1 gives max(0, 1), so the list goes to the new first step.
        RenumberScriptSteps(*store_, ui::dialogs(), *ownerId_, removed);
        Highlight(std::max<data::LONG>(removed - 1, 1));
    } else {
        ResetFromFile();
    }
    return response;
}

void ScriptStepList::MoveStep(MoveMode mode) {
    const data::LONG sequence = Highlighted();
    if (sequence == 0)
        return;
    Highlight(MoveScriptStep(*store_, ui::dialogs(), *ownerId_, sequence, mode));
}

void ScriptStepList::SetMoveControls(QObject* top, QObject* up, QObject* down, QObject* bottom) {
    moveControls_[0] = top;
    moveControls_[1] = up;
    moveControls_[2] = down;
    moveControls_[3] = bottom;
}

bool ScriptStepList::TakeMove(QObject* control) {
    // Same order as the slots filled by SetMoveControls; the two must change together. Unset slots
    // are null, hence the test of control before comparing.
    constexpr MoveMode modes[] = {MoveMode::Top, MoveMode::Up, MoveMode::Down, MoveMode::Bottom};
    for (int i = 0; i < 4; ++i)
        if (control && control == moveControls_[i]) {
            MoveStep(modes[i]);
            return true;
        }
    return false;
}

// Both key parts go into the buffer before the get, and the browse then positions itself from that
// buffer, so these steps cannot be reordered.
void ScriptStepList::Highlight(data::LONG sequence) {
    data::QvFileSet& files = data::ThreadFiles();
    if (owner_ == StepOwner::Task) {
        data::SCRIPTING& step = files.record<data::SCRIPTING>();
        step.ID = *ownerId_;
        step.Sequence = sequence;
        files.File<data::SCRIPTING>().get(data::SCRIPTING::KeyID);
    } else {
        data::SCRIPTTEMPLATEDETAILS& step = files.record<data::SCRIPTTEMPLATEDETAILS>();
        step.Wiz_ID = *ownerId_;
        step.Sequence = sequence;
        files.File<data::SCRIPTTEMPLATEDETAILS>().get(data::SCRIPTTEMPLATEDETAILS::K_Wiz_ID);
    }
    ResetFromBuffer();
}

} // namespace scripts
