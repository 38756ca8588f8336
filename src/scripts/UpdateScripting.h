#pragma once
// The step editor: one step of a task's script (or of a script template's) in every request mode, one page per kind
// of action. The form edits its own copy of the step, taken from the thread's step buffer when it opens; the buffer
// holds the step as saved when the form completes. Windows the form calls by name (the message and contact lists)
// get the step in the buffer and hand it back. A step is never saved without a task (or template) to belong to.

#include "scripts/ScriptStepForm.h"
#include "ui/WindowManager.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ui {
class UpdateScripting;
}

namespace ui {
class PopupMenu;
}

namespace scripts {

class ScriptSteps;

inline constexpr std::string_view UpdateScriptingProcedure = "UpdateScripting";
inline constexpr std::string_view NewStepTitle = "New Script Action";
inline constexpr std::string_view EditStepTitle = "Edit Script Action";

// Whose steps the form edits: a task's (SCRIPTING, owned by the SCHEDULE buffer's task) or a template's
// (SCRIPTTEMPLATEDETAILS, owned by the SCRIPTTEMPLATES buffer's template).
enum class StepOwner { Task, Template };

class UpdateScripting final : public ui::WindowManager {
public:
    explicit UpdateScripting(StepOwner owner = StepOwner::Task);
    ~UpdateScripting() override;

    const ScriptStepForm& Form() const { return form_; }
    // The menu of reserved words behind "..." on the If Value page (a Qt menu unless set).
    static ui::PopupMenu*& WordMenu();

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeSelected() override;
    ui::Level TakeCompleted() override;
    ui::Level TakeWindowEvent() override;

private:
    data::SCRIPTING sharedStep() const;
    void putShared(const data::SCRIPTING& step) const;
    void bindFields();
    void showPage();
    void showContaining();
    void showMessage();
    void refreshWindowLists();
    // What is under the mouse, shown on the Focus and If Window pages as it moves.
    void showMouseOver();
    // Calls a window by name with the step in the thread's buffer, and takes the step back.
    void callWithStep(std::string_view procedure, int request);
    // A "Choose a File" dialog for a field: a choice replaces it; Cancel keeps it.
    template <std::size_t N> void chooseFile(char (&field)[N], std::string_view filter);
    void pickWindowText(std::string_view procedure, std::string_view title, bool focusField);
    void chooseReservedWord();
    bool ownerMissing();
    // Control to field for the controls of the page shown (several pages edit the same field).
    void takePage();

    StepOwner owner_;
    std::unique_ptr<Ui::UpdateScripting> ui_;
    std::unique_ptr<ScriptSteps> store_;
    ScriptStepForm form_;
    std::vector<QWidget*> bound_;
    std::string modifier_;
    std::string key_;
    data::LONG ownerId_ = 0;
    bool view_ = false;
    bool delete_ = false;
    bool opened_ = false;
};

} // namespace scripts
