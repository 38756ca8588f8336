/*
 * Registers the clipboard category form so that it can be called by name, and hands
 * CategoryNameForm its titles for adding and changing.
 */
#include "organiser/UpdateClipboardCategories.h"

#include "organiser/ClipboardWords.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(UpdateClipboardCategoriesProcedure,
                                       &ui::WindowProcedure<UpdateClipboardCategories>);
} // namespace

UpdateClipboardCategories::UpdateClipboardCategories()
    : CategoryNameForm({UpdateClipboardCategoriesProcedure, "Add Clipboard Category", "Change Clipboard Category"}) {}

} // namespace organiser
