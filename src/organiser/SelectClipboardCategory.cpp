/*
 * Registers the clipboard category pick list under its procedure name during static
 * initialisation, and gives CategoryPickList the field name, key and flag it works with.
 */
#include "organiser/SelectClipboardCategory.h"

#include "organiser/ClipboardWords.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(SelectClipboardCategoryProcedure, &ui::WindowProcedure<SelectClipboardCategory>);
} // namespace

SelectClipboardCategory::SelectClipboardCategory()
    : CategoryPickList(
          {SelectClipboardCategoryProcedure, "CLC:Category", data::CLIPBOARDCATEGORIES::KeyCategory, true}) {}

} // namespace organiser
