#pragma once
// "UpdateClipboardCategories": the form of one clipboard category. A renamed category renames it in its entries;
// one that entries still use cannot be deleted (the relation refuses). An empty name is accepted once.

#include "data/QvRecords.h"
#include "organiser/CategoryNameForm.h"
#include "ui_UpdateClipboardCategories.h"

namespace organiser {

class UpdateClipboardCategories final
    : public CategoryNameForm<data::CLIPBOARDCATEGORIES, &data::CLIPBOARDCATEGORIES::Category,
                              Ui::UpdateClipboardCategories> {
public:
    UpdateClipboardCategories();
};

} // namespace organiser
