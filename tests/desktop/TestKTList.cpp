/*
 * Shows people in a list and opens the person form for them. The browse asks for its update
 * procedure by number, Run turns that number into a call of TestPersonForm, and the form's Init
 * adds a note of how it was opened to Openings(), where a test can read it. SetUpPeopleList holds
 * the browse wiring apart from the window, so that another form can use the same list.
 */
#include "TestKTList.h"

#include "ui/ProcedureRegistry.h"

namespace kttest {

namespace {
ui::ProcedureRegistration registration("TestKTList", &ui::WindowProcedure<TestKTList>);
} // namespace

std::vector<FormOpening>& Openings() {
    static std::vector<FormOpening> openings;
    return openings;
}

ui::Level TestPersonForm::Init() {
    bool view = ui::GlobalRequest() == ui::SelectRecord;
    // A view arrives as SelectRecord but needs an existing record loaded, so it runs as a change
    // and is made view-only at the end.
    if (view)
        ui::GlobalRequest() = ui::ChangeRecord;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    PeopleFiles& files = ThreadPeople();
    // The form owns this object and SetPrimary gets only a plain pointer, so it has to be in place
    // before PrimeUpdate and stay as long as the form.
    primary_ = std::make_unique<ui::RelationPrimaryFile>(files.relation);
    SetPrimary(primary_.get());
    if (PrimeUpdate() != ui::Level::Benign)
        return ui::Level::Fatal;
    Open(form_);
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    Bind(form_.NameEntry, ui::TextField(files.record.Name));
    Bind(form_.TeamEntry, ui::TextField(files.record.Team));
    if (view)
        SetViewOnly();
    // SelectRecord is put back for a view, which would otherwise be noted as a change. The name is
    // read from the entry, so it proves what was shown.
    Openings().push_back({view ? ui::SelectRecord : Request(), CopyRequest(), form_.NameEntry->text().toStdString()});
    return ui::Level::Benign;
}

// Returns a reference to the pointer, so a test can assign it; Init reads it, so it must be set
// before the window opens.
ui::PopupMenu*& TestKTList::Menu() {
    static ui::PopupMenu* menu = nullptr;
    return menu;
}

ui::Level TestKTList::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    Open(form_);
    if (!SetUpPeopleList(*this, browse_, *form_.List, form_.InsertButton, form_.ChangeButton, form_.ViewButton,
                         form_.CopyButton, Menu()))
        return ui::Level::Fatal;
    return ui::Level::Benign;
}

bool SetUpPeopleList(ui::WindowManager& window, desktop::KTBrowseClass& browse, ui::ListView& list,
                     QAbstractButton* insert, QAbstractButton* change, QAbstractButton* view, QAbstractButton* copy,
                     ui::PopupMenu* menu) {
    browse.Init(ThreadPeople().file, list, &list);
    // The browse is initialised before the list is attached to it; if attaching fails, nothing
    // more is set up and the callers return Fatal.
    if (!list.Attach(window, browse))
        return false;
    browse.AddField("PEO:Name");
    browse.AddField("PEO:Team");
    browse.AddSortOrder(browsetest::ByName, ui::StepKind::String);
    // The window passed in must answer this number in its Run.
    browse.SetAskProcedure(TestKTList::UpdatePeople);
    browse.SetUpdateControls(insert, change, nullptr);
    browse.SetViewControl(view);
    browse.SetCopyControl(copy);
    browse.SetAlerts(window, menu);
    return true;
}

int TestKTList::Run(int number, int request) {
    return number == UpdatePeople ? ui::CallForm<TestPersonForm>(request) : ui::RequestCancelled;
}

ui::Level TestKTList::TakeAccepted() {
    if (Field() == form_.CloseButton)
        Close();
    return WindowManager::TakeAccepted();
}

} // namespace kttest
