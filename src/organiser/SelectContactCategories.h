#pragma once
// "SelectContactCategories": the pick list of contact categories.

#include "data/QvRecords.h"
#include "organiser/CategoryPickList.h"
#include "ui_SelectContactCategories.h"

namespace organiser {

class SelectContactCategories final : public CategoryPickList<data::CONTACTCATEGORIES, Ui::SelectContactCategories> {
public:
    SelectContactCategories();
};

} // namespace organiser
