#pragma once
// "UpdateContactCategories": the form of one contact category. A category that contacts use can be neither renamed
// nor deleted (the relation refuses); an empty name is accepted once.

#include "data/QvRecords.h"
#include "organiser/CategoryNameForm.h"
#include "ui_UpdateContactCategories.h"

namespace organiser {

class UpdateContactCategories final
    : public CategoryNameForm<data::CONTACTCATEGORIES, &data::CONTACTCATEGORIES::ContactCategory,
                              Ui::UpdateContactCategories> {
public:
    UpdateContactCategories();
};

} // namespace organiser
