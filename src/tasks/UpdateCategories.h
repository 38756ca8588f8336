#pragma once
// "Update Category": the form of one task category, on the caller's thread, in every request mode. A category
// that tasks use cannot be renamed or deleted (the relation rules refuse it).

#include "ui/RelationPrimaryFile.h"
#include "ui/WindowManager.h"
#include "ui_UpdateCategories.h"

#include <memory>
#include <string_view>

namespace tasks {

inline constexpr std::string_view UpdateCategoriesProcedure = "UpdateCategories";
inline constexpr std::string_view NewCategoryTitle = "New Category";
inline constexpr std::string_view EditCategoryTitle = "Edit Category";

class UpdateCategories final : public ui::WindowManager {
public:
    UpdateCategories() : WindowManager(std::string(UpdateCategoriesProcedure)) {}

protected:
    ui::Level Init() override;
    ui::Level Kill() override;

private:
    Ui::UpdateCategories form_;
    std::unique_ptr<ui::RelationPrimaryFile> primary_;
    bool viewOnly_ = false;
    bool opened_ = false;
};

} // namespace tasks
