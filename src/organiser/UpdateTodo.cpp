#include "organiser/UpdateTodo.h"

#include "common/FormatDate.h"
#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "organiser/ContactWords.h"
#include "organiser/KeepControlsShown.h"
#include "organiser/MemoField.h"
#include "organiser/TodoStamps.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "ui/Controls.h"
#include "ui/ProcedureRegistry.h"

namespace organiser {

namespace {
ui::ProcedureRegistration registration(UpdateTodoProcedure, &ui::WindowProcedure<UpdateTodo>);

constexpr int MinimumWidth = 307;
constexpr int MinimumHeight = 158;
constexpr std::string_view InsertTitle = "New To Do Item";
constexpr std::string_view ChangeTitle = "Edit To Do Item";
constexpr std::string_view ToDoRequired = "To Do";
constexpr std::string_view ToDoField = "TDO:ToDo";
constexpr std::string_view CalendarTitle = "Select Completion Date";
constexpr std::string_view CalendarAnyDay = "None";
constexpr std::string_view TimePicture = "@t7";
constexpr int NewItemPriority = 5;
constexpr int PriorityField = 2; // its place in the record, from 1

data::TODO& item() {
    return data::ThreadFiles().record<data::TODO>();
}

runtime::DataFile& todoFile() {
    return data::ThreadFiles().File<data::TODO>();
}

} // namespace

UpdateTodo::UpdateTodo() : WindowManager(std::string(UpdateTodoProcedure)) {}
UpdateTodo::~UpdateTodo() = default;

ui::Level UpdateTodo::Init() {
    if (ui::GlobalRequest() == 0)
        ui::GlobalRequest() = ui::InsertRecord;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    doneAtOpen_ = item().Done != 0;
    data::CATEGORIES& category = files.record<data::CATEGORIES>();
    if (runtime::clip(runtime::text(category.Category)).empty())
        runtime::setText(category.Category, GeneralCategory);
    if (runtime::clip(runtime::text(item().Category)).empty())
        runtime::setText(item().Category, GeneralCategory);
    if (files.Relate<data::TODO>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    files.Relate<data::CATEGORIES>().Open();
    filesOpen_ = true;
    if (Request() == ui::DeleteRecord) {
        // At once and without a question, as the list's Delete promises.
        if (files.Relate<data::TODO>().Delete(false) == runtime::Level::Benign)
            SetResponse(ui::RequestCompleted);
        return ui::Level::Fatal;
    }
    primary_ = std::make_unique<ui::RelationPrimaryFile>(files.Relate<data::TODO>());
    SetPrimary(primary_.get());
    if (PrimeUpdate() != ui::Level::Benign)
        return ui::Level::Fatal;

    Open(form_);
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    fillCategories();
    bindFields();
    if (!engine::programServices().calendar)
        form_.CalendarButton->hide();
    required_.Init(*this, std::string(desktop::ReqFldTitle), std::string(desktop::ReqFldTemplate));
    required_.AddField(form_.ToDoEntry, std::string(ToDoRequired), std::string(ToDoRequired), std::string(ToDoRequired),
                       std::string(ToDoField), true);
    Window()->setWindowTitle(
        QString::fromUtf8(Request() == ui::InsertRecord ? InsertTitle.data() : ChangeTitle.data()));
    colourTabs_.Init(*Window(), desktop::ColourTabClass::NoColour, desktop::ColourTabClass::NoColour, false, false,
                     true, desktop::ColourTabClass::NoColour, desktop::ColourTabClass::Grey);
    colourTabs_.ColourTabs();
    SetHistory(HistoryKey,
               {form_.ToDoEntry, form_.PrioritySpin, form_.CategoryCombo, form_.NotesText, form_.ResolutionText,
                form_.CompletionDateEntry, form_.CompletionTimeEntry, form_.DoneCheck});
    SaveHistory();
    SetMinimumSize(MinimumWidth, MinimumHeight);
    KeepControlsShown(Window());
    Display();
    Select(form_.ToDoEntry);
    return ui::Level::Benign;
}

void UpdateTodo::PrimeFields() {
    data::TODO& t = item();
    t.Priority = NewItemPriority;
    runtime::setText(t.Category, runtime::text(data::ThreadFiles().record<data::CATEGORIES>().Category));
    WindowManager::PrimeFields();
}

void UpdateTodo::fillCategories() {
    data::QvFileSet& files = data::ThreadFiles();
    runtime::DataFile& categories = files.File<data::CATEGORIES>();
    const runtime::DataFile::Snapshot kept = categories.saveBuffer();
    if (categories.set(data::CATEGORIES::KeyCategory) == runtime::ErrorCode::NoError)
        while (categories.next() == runtime::ErrorCode::NoError)
            form_.CategoryCombo->addItem(QString::fromStdString(
                std::string(runtime::clip(runtime::text(files.record<data::CATEGORIES>().Category)))));
    categories.restoreBuffer(kept);
}

void UpdateTodo::bindFields() {
    data::TODO& t = item();
    const std::string datePicture =
        "@" + engine::DatePicture(runtime::text(data::ThreadFiles().globals().GLO.DateFormat)) + "b";
    Bind(form_.ToDoEntry, ui::TextField(t.ToDo));
    Bind(form_.PrioritySpin, ui::NumberField(t.Priority));
    Bind(form_.CategoryCombo, ui::TextField(t.Category));
    Bind(form_.NotesText, MemoField(todoFile(), data::TODO::NotesMemo.name, data::TODO::NotesMemo.size));
    Bind(form_.ResolutionText, MemoField(todoFile(), data::TODO::ResolutionMemo.name, data::TODO::ResolutionMemo.size));
    Bind(form_.CompletionDateEntry, ui::PictureField(t.CompletionDate, runtime::Picture::parse(datePicture)));
    Bind(form_.CompletionTimeEntry,
         ui::PictureField(t.CompletionTime, runtime::Picture::parse(std::string(TimePicture) + "b")));
    Bind(form_.DoneCheck, ui::NumberField(t.Done));
}

bool UpdateTodo::priorityInRange() {
    return data::ThreadFiles().Access<data::TODO>().ValidateField(PriorityField) == runtime::Level::Benign;
}

ui::Level UpdateTodo::Kill() {
    colourTabs_.Kill();
    required_.Kill();
    if (filesOpen_) {
        data::QvFileSet& files = data::ThreadFiles();
        files.Relate<data::CATEGORIES>().Close();
        files.Relate<data::TODO>().Close();
    }
    filesOpen_ = false;
    return WindowManager::Kill();
}

ui::Level UpdateTodo::TakeAccepted() {
    QObject* control = Field();
    if (control == form_.PrioritySpin && !AcceptAllPass()) {
        Update(form_.PrioritySpin);
        if (!priorityInRange()) {
            Select(form_.PrioritySpin);
            return ui::Level::Notify;
        }
    } else if (control == form_.DoneCheck && !AcceptAllPass()) {
        Update(form_.DoneCheck);
        TickDone(item(), doneAtOpen_, data::ThreadFiles().clock().now());
        Display(form_.CompletionDateEntry);
        Display(form_.CompletionTimeEntry);
    } else if (control == form_.CalendarButton) {
        Update();
        if (const auto& calendar = engine::programServices().calendar) {
            item().CompletionDate = calendar(item().CompletionDate, CalendarTitle, CalendarAnyDay);
            Display(form_.CompletionDateEntry);
        }
    }
    return WindowManager::TakeAccepted();
}

ui::Level UpdateTodo::TakeCompleted() {
    Update();
    if (!priorityInRange()) {
        Select(form_.PrioritySpin);
        return ui::Level::Notify;
    }
    if (required_.Incomplete(false))
        return ui::Level::Notify;
    data::QvFileSet& files = data::ThreadFiles();
    StampSave(files, item(), runtime::text(files.globals().UserID), files.clock().now());
    return WindowManager::TakeCompleted();
}

ui::Level UpdateTodo::TakeWindowEvent() {
    if (Event() == ui::event::Moved || Event() == ui::event::Sized)
        SaveWindowState();
    return WindowManager::TakeWindowEvent();
}

} // namespace organiser
