/*
 * Edits the thread's TestRecord buffer and logs events for the tests. Init turns the global
 * request into an insert, change, delete or view form and primes TestTable before it opens the
 * window. Most Take methods note the event in FormLog and then pass it to the base class.
 * TakeCompleted lets the base finish first and then tells an open list on another thread.
 */
#include "TestForm.h"

#include "TestTable.h"
#include "ui/Controls.h"
#include "ui/LogicalThreads.h"
#include "ui/ProcedureRegistry.h"
#include "ui/ProcedureThreadQueue.h"

namespace uitest {

namespace {
ui::ProcedureRegistration registration("TestForm", &ui::WindowProcedure<TestForm>);
} // namespace

TestFormLog& FormLog() {
    static TestFormLog log;
    return log;
}

ui::Level TestForm::Init() {
    if (ui::GlobalRequest() == 0)
        ui::GlobalRequest() = ui::InsertRecord;
    // A select request means viewing here. The flag remembers that, and the request becomes a
    // change so that the record the caller loaded is shown and no new one is primed.
    if (ui::GlobalRequest() == ui::SelectRecord) {
        viewOnly_ = true;
        ui::GlobalRequest() = ui::ChangeRecord;
    }
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    SetPrimary(&TestTable::global());
    if (PrimeUpdate() != ui::Level::Benign)
        return ui::Level::Fatal;
    Open(form_);
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    TestRecord& record = TestBuffer();
    Bind(form_.NameEntry, ui::TextField(record.Name));
    Bind(form_.KindGroup, ui::TextField(record.Kind));
    Bind(form_.ActiveCheck, ui::NumberField(record.Active));
    Bind(form_.DateEntry, ui::PictureField(record.Date, runtime::Picture::parse("@d6")));
    Bind(form_.NoteEntry, ui::TextField(record.Note));
    SetHistory(TestHistoryKey, {form_.NameEntry, form_.KindGroup});
    SaveHistory(); // the values the fields had when the form opened
    std::string title = Request() == ui::InsertRecord   ? "New Test Record"
                        : Request() == ui::DeleteRecord ? "Delete Test Record"
                                                        : "Edit Test Record";
    if (viewOnly_)
        title = ui::ViewTitle(title);
    Window()->setWindowTitle(QString::fromStdString(title));
    if (viewOnly_)
        SetViewOnly();
    if (Request() == ui::DeleteRecord) {
        // Delete keeps the OK button, unlike the view call above, since OK does the deleting.
        // Focus starts on Cancel so that a stray Return does not delete the record.
        SetViewOnly(true);
        Select(form_.CancelButton);
    }
    return ui::Level::Benign;
}

void TestForm::SetAlerts() {
    Alert(TestAlertKey);
}

ui::Level TestForm::TakeFieldEvent() {
    if (Event() == ui::event::AlertKey)
        FormLog().alerts.push_back(Keycode());
    return WindowManager::TakeFieldEvent();
}

ui::Level TestForm::TakeAccepted() {
    if (AcceptAllPass())
        FormLog().acceptedInPass.push_back(Field()->objectName().toStdString());
    return WindowManager::TakeAccepted();
}

ui::Level TestForm::TakeSelected() {
    FormLog().selected.push_back(Field()->objectName().toStdString());
    return WindowManager::TakeSelected();
}

ui::Level TestForm::TakeCompleted() {
    // The base call must come first, as Response() is tested after it. A list on this same thread
    // gets no event, because it refreshes itself once Run returns.
    const ui::Level level = WindowManager::TakeCompleted();
    // As a task form tells the open schedule lists: the list refreshes on its own thread.
    if (Response() == ui::RequestCompleted)
        if (int list = ui::ProcedureThreadQueue::global().find("TestList"); list != 0 && list != Thread())
            ui::LogicalThreads::instance().post(TestChanged, list);
    return level;
}

} // namespace uitest
