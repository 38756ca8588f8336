#include "TestKTList.h"

#include "runtime/ThreadContext.h"
#include "ui/ProcedureRegistry.h"

namespace kttest {

namespace {
ui::ProcedureRegistration registration("TestKTList", &ui::WindowProcedure<TestKTList>);
} // namespace

PeopleFiles::PeopleFiles() {
    manager.Init(file, errors);
    manager.Create = false;
    relation.Init(manager);
}

std::string& PeopleFileName() {
    static std::string name;
    return name;
}

PeopleFiles& ThreadPeople() {
    PeopleFiles& files = runtime::ThreadContext::current().get<PeopleFiles>();
    if (!files.file.isOpen()) {
        files.file.setName(PeopleFileName());
        files.relation.Open();
    }
    return files;
}

std::vector<FormOpening>& Openings() {
    static std::vector<FormOpening> openings;
    return openings;
}

ui::Level TestPersonForm::Init() {
    bool view = ui::GlobalRequest() == ui::SelectRecord;
    if (view)
        ui::GlobalRequest() = ui::ChangeRecord;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    PeopleFiles& files = ThreadPeople();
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
    Openings().push_back({view ? ui::SelectRecord : Request(), CopyRequest(), form_.NameEntry->text().toStdString()});
    return ui::Level::Benign;
}

ui::PopupMenu*& TestKTList::Menu() {
    static ui::PopupMenu* menu = nullptr;
    return menu;
}

ui::Level TestKTList::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    PeopleFiles& files = ThreadPeople();
    Open(form_);
    browse_.Init(files.file, *form_.List, form_.List);
    if (!form_.List->Attach(*this, browse_))
        return ui::Level::Fatal;
    browse_.AddField("PEO:Name");
    browse_.AddField("PEO:Team");
    browse_.AddSortOrder(browsetest::ByName, ui::StepKind::String);
    browse_.SetAskProcedure(UpdatePeople);
    browse_.SetUpdateControls(form_.InsertButton, form_.ChangeButton, nullptr);
    browse_.SetViewControl(form_.ViewButton);
    browse_.SetCopyControl(form_.CopyButton);
    browse_.SetAlerts(*this, Menu());
    return ui::Level::Benign;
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
