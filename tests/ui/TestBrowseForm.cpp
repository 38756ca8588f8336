/*
 * Sets up an edit form over one people record: Init settles the request, primes the record, opens
 * the window and binds the entries straight to the thread's record buffer.
 */
#include "TestBrowseForm.h"

#include "PeopleFiles.h"
#include "support/PackedField.h"

#include <cstring>

using testsupport::byValue;

namespace browsetest {

ui::Level TestBrowseForm::Init() {
    // Done before the base Init, so that a form started with no request opens as an insert.
    if (ui::GlobalRequest() == 0)
        ui::GlobalRequest() = ui::InsertRecord;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    PeopleFiles& files = ThreadPeople();
    primary_ = std::make_unique<ui::RelationPrimaryFile>(files.relation);
    SetPrimary(primary_.get());
    if (PrimeUpdate() != ui::Level::Benign)
        return ui::Level::Fatal;
    Open(form_);
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    // The bindings refer to this record, so it must outlive them. Score text that does not start
    // with a number stores 0.
    PEOPLE& record = files.record;
    Bind(form_.NameEntry, ui::TextField(record.Name));
    Bind(form_.TeamEntry, ui::TextField(record.Team));
    // A packed field: read and written by value.
    Bind(form_.ScoreEntry,
         ui::Field{[&record] { return std::to_string(byValue(record.Score)); },
                   [&record](std::string_view text) { record.Score = std::atoi(std::string(text).c_str()); }, true});
    if (Request() == ui::DeleteRecord)
        SetViewOnly(true);
    return ui::Level::Benign;
}

} // namespace browsetest
