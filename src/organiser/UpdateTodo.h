#pragma once
// "UpdateTodo": the form on which one to-do item is added, changed or deleted, on its caller's thread with the
// TODO buffer handed over (and the CATEGORIES buffer, whose category a new item takes). Ticking Done on an open item
// stamps the moment; a save stamps the user and the moment of the change and gives a new item its own number. A
// delete request deletes at once, without a window.

#include "organiser/RecordForm.h"
#include "ui_UpdateTodo.h"

#include <string_view>

namespace organiser {

inline constexpr std::string_view UpdateTodoProcedure = "UpdateTodo";
inline constexpr std::string_view GeneralCategory = "General";

class UpdateTodo final : public RecordForm {
public:
    UpdateTodo();
    ~UpdateTodo() override;

protected:
    ui::Level Init() override;
    void CloseFiles() override;
    void PrimeFields() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeCompleted() override;

private:
    void bindFields();
    void fillCategories();
    // The dictionary's range check on the priority; false (and the message shown) when it is out of range.
    bool priorityInRange();

    Ui::UpdateTodo form_;
    bool doneAtOpen_ = false;
};

} // namespace organiser
