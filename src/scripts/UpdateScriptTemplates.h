#pragma once
// The form of one script template: its description (unique), the file name it was read from or is kept under, and
// its steps, edited with the step editor and ordered as a task's are. A new template (or a copy, which starts with
// the copied template's steps) that is cancelled leaves neither steps nor its number behind; deleting a template
// deletes its steps.

#include "scripts/ScriptStepList.h"
#include "ui/RelationPrimaryFile.h"
#include "ui/WindowManager.h"

#include <memory>
#include <string_view>

namespace Ui {
class UpdateScriptTemplates;
}

namespace scripts {

inline constexpr std::string_view UpdateScriptTemplatesProcedure = "UpdateScriptTemplates";
inline constexpr std::string_view NewTemplateTitle = "New Script Template";
inline constexpr std::string_view EditTemplateTitle = "Edit Script Template";

class UpdateScriptTemplates final : public ui::WindowManager {
public:
    UpdateScriptTemplates();
    ~UpdateScriptTemplates() override;

    using WindowManager::Run;
    int Run(int number, int request) override;

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;

private:
    void enableSteps();

    std::unique_ptr<Ui::UpdateScriptTemplates> form_;
    std::unique_ptr<ui::RelationPrimaryFile> primary_;
    ScriptStepList steps_;
    data::LONG templateId_ = 0;
    bool view_ = false;
    bool delete_ = false;
    bool opened_ = false;
};

} // namespace scripts
