/*
 * Makes the contact category pick list callable by name from program start, and supplies the base
 * class with its field name and key.
 */
#include "organiser/SelectContactCategories.h"

#include "organiser/ContactWords.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(SelectContactCategoriesProcedure, &ui::WindowProcedure<SelectContactCategories>);
} // namespace

SelectContactCategories::SelectContactCategories()
    : CategoryPickList(
          {SelectContactCategoriesProcedure, "CC:ContactCategory", data::CONTACTCATEGORIES::KeyContactCategories}) {}

} // namespace organiser
