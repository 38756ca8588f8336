#pragma once
// The list of one owner's steps (a task's, or a script template's) in a window that edits them: each row the
// step's action and its one-line description, in sequence order, and the list's work with the step editor: a new
// step (or a copy of the highlighted one) lands right after the highlighted step, a deleted step leaves no gap, and
// the four moves keep the order without gaps, each in one transaction.

#include "desktop/KTBrowseClass.h"
#include "scripting/ScriptSteps.h"
#include "scripts/ScriptStepOrder.h"
#include "scripts/UpdateScripting.h"

#include <memory>
#include <string>

namespace ui {
class ListView;
class WindowManager;
} // namespace ui

namespace scripts {

class ScriptListEnhancement;

class ScriptStepList final : public desktop::KTBrowseClass {
public:
    // detailsWidth: how much of each step's description the list shows.
    ScriptStepList(StepOwner owner, std::size_t detailsWidth);
    ~ScriptStepList() override;

    // Shows the steps of the owner whose number ownerId holds (it may change while the list is open). The window
    // runs the editor for the browse's update procedure through RunEditor. With a list enhancement the columns sort
    // (within the owner's steps) and the list's layout is kept. Answers false when the list cannot show.
    bool Setup(ui::WindowManager& window, ui::ListView& list, const data::LONG* ownerId, int askProcedure,
               ScriptListEnhancement* enhancement = nullptr);

    // The highlighted step's number; 0 when the list is empty.
    data::LONG Highlighted();
    // The step editor with the request, on the thread's step buffer (cleared for a new step unless it is a copy).
    int RunEditor(int request);
    // New (or Copy): the editor, then the new step moved to right after the step highlighted before. The list's
    // Copy button (SetCopyControl) adds a copy so.
    int AddStep(bool copy);
    // The editor to delete the highlighted step, then the steps after it renumbered and the list on the one before.
    int DeleteStep();
    int EditStep();
    // Moves the highlighted step and highlights it where it lands.
    void MoveStep(MoveMode mode);
    // The window's four move buttons; TakeMove moves the highlighted step when the control is one of them.
    void SetMoveControls(QObject* top, QObject* up, QObject* down, QObject* bottom);
    bool TakeMove(QObject* control);
    // Highlights the step of that number (or the nearest after it).
    void Highlight(data::LONG sequence);
    ScriptSteps& Store() { return *store_; }

    ui::Level TakeEvent(int event, QObject* control, int keycode) override;

protected:
    void SetQueueRecord(ui::ListRow& row) override;

private:
    StepOwner owner_;
    std::size_t detailsWidth_;
    std::unique_ptr<ScriptSteps> store_;
    const data::LONG* ownerId_ = nullptr;
    std::string details_; // the row's description, made for each row
    QObject* moveControls_[4] = {};
};

} // namespace scripts
