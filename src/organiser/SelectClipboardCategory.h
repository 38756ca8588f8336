#pragma once
// "SelectClipboardCategory": the pick list of clipboard categories that the entry form offers.

#include "data/QvRecords.h"
#include "organiser/CategoryPickList.h"
#include "ui_SelectClipboardCategory.h"

namespace organiser {

class SelectClipboardCategory final : public CategoryPickList<data::CLIPBOARDCATEGORIES, Ui::SelectClipboardCategory> {
public:
    SelectClipboardCategory();
};

} // namespace organiser
