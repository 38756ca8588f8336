/*
 * Makes the contact category form callable by name and gives CategoryNameForm the titles for a new
 * and an edited category.
 */
#include "organiser/UpdateContactCategories.h"

#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(UpdateContactCategoriesProcedure, &ui::WindowProcedure<UpdateContactCategories>);
} // namespace

UpdateContactCategories::UpdateContactCategories()
    : CategoryNameForm({UpdateContactCategoriesProcedure, "New Contact Category", "Edit Contact Category"}) {}

} // namespace organiser
