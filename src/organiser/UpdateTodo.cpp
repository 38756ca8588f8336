#include "organiser/UpdateTodo.h"

#include "common/FormatDate.h"
#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "organiser/ContactWords.h"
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

UpdateTodo::UpdateTodo() : RecordForm(std::string(UpdateTodoProcedure), {InsertTitle, ChangeTitle}) {}
UpdateTodo::~UpdateTodo() = default;

ui::Level UpdateTodo::Init() {
    if (ui::Level level = StartForm(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    data::CATEGORIES& category = files.record<data::CATEGORIES>();
    // This must come before PrimeForm, since PrimeFields copies the category from this buffer into
    // a new item. With a blank category handed over, a new item starts under "General".
    if (runtime::clip(runtime::text(category.Category)).empty())
        runtime::setText(category.Category, GeneralCategory);
    if (runtime::clip(runtime::text(item().Category)).empty())
        runtime::setText(item().Category, GeneralCategory);
    if (files.Relate<data::TODO>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    files.Relate<data::CATEGORIES>().Open();
    FilesOpened();
    // The response is set when the row was deleted and otherwise left as it stood. Fatal is
    // returned in both cases, so no window opens.
    if (Request() == ui::DeleteRecord) {
        // At once and without a question, as the list's Delete promises.
        if (files.Relate<data::TODO>().Delete(false) == runtime::Level::Benign)
            SetResponse(ui::RequestCompleted);
        return ui::Level::Fatal;
    }
    if (PrimeForm(files.Relate<data::TODO>()) != ui::Level::Benign)
        return ui::Level::Fatal;
    // The item as the form opens on it: a new one is primed open, whatever row the list had highlighted.
    doneAtOpen_ = item().Done != 0;

    OpenForm(form_);
    // Runs after OpenForm, because it adds to the form's combo, and before bindFields, so the
    // choices are there when the combo is bound to the item's category.
    fillCategories();
    bindFields();
    if (!engine::programServices().calendar)
        form_.CalendarButton->hide();
    InitRequired();
    required_.AddField(form_.ToDoEntry, std::string(ToDoRequired), std::string(ToDoRequired), std::string(ToDoRequired),
                       std::string(ToDoField), true);
    ShowForm({form_.ToDoEntry, form_.PrioritySpin, form_.CategoryCombo, form_.NotesText, form_.ResolutionText,
              form_.CompletionDateEntry, form_.CompletionTimeEntry, form_.DoneCheck},
             MinimumWidth, MinimumHeight, form_.ToDoEntry);
    return ui::Level::Benign;
}

// Sets the starting values of a new item before the base class adds its own: priority 5, and the
// category in the CATEGORIES buffer, which Init has already replaced with "General" if it was
// blank.
void UpdateTodo::PrimeFields() {
    data::TODO& t = item();
    t.Priority = NewItemPriority;
    runtime::setText(t.Category, runtime::text(data::ThreadFiles().record<data::CATEGORIES>().Category));
    RecordForm::PrimeFields();
}

void UpdateTodo::fillCategories() {
    data::QvFileSet& files = data::ThreadFiles();
    runtime::DataFile& categories = files.File<data::CATEGORIES>();
    // Reading through the file overwrites the CATEGORIES buffer with each row. Without this
    // snapshot and the restore below, a new item would not matter any more, but the caller would
    // get back the last category read instead of the one it handed over.
    const runtime::DataFile::Snapshot kept = categories.saveBuffer();
    // Starts at the beginning of the category key, so names are added in key order and without
    // trailing blanks. The loop stops at the first result other than NoError, the end of the file
    // included; if set itself fails, the list stays empty.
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
    // The two memos are bound through the file by name and size, unlike the other fields, which
    // are bound to members of the record.
    Bind(form_.NotesText, MemoField(todoFile(), data::TODO::NotesMemo.name, data::TODO::NotesMemo.size));
    Bind(form_.ResolutionText, MemoField(todoFile(), data::TODO::ResolutionMemo.name, data::TODO::ResolutionMemo.size));
    Bind(form_.CompletionDateEntry, ui::PictureField(t.CompletionDate, runtime::Picture::parse(datePicture)));
    Bind(form_.CompletionTimeEntry,
         ui::PictureField(t.CompletionTime, runtime::Picture::parse(std::string(TimePicture) + "b")));
    Bind(form_.DoneCheck, ui::NumberField(t.Done));
}

// Checks the value in the buffer, not the one on screen, so callers must run Update first. The
// field is picked by its position in the record: PriorityField has to change if fields are added
// or moved before it.
bool UpdateTodo::priorityInRange() {
    return data::ThreadFiles().Access<data::TODO>().ValidateField(PriorityField) == runtime::Level::Benign;
}

void UpdateTodo::CloseFiles() {
    data::QvFileSet& files = data::ThreadFiles();
    files.Relate<data::CATEGORIES>().Close();
    files.Relate<data::TODO>().Close();
}

ui::Level UpdateTodo::TakeAccepted() {
    QObject* control = Field();
    // Leaving the spin box checks the priority at once; a refusal returns the user to it and skips
    // the base handling. During the pass that accepts all controls this is left out, since
    // TakeCompleted makes the same check.
    if (control == form_.PrioritySpin && !AcceptAllPass()) {
        Update(form_.PrioritySpin);
        if (!priorityInRange()) {
            Select(form_.PrioritySpin);
            return ui::Level::Notify;
        }
    } else if (control == form_.DoneCheck && !AcceptAllPass()) {
        // The new tick has to reach the buffer before TickDone looks at it. Passing doneAtOpen_
        // lets it tell an item completed now from one that was already done when the form opened:
        // for an item opened with Done at 0 it is false. The two completion entries are then
        // redrawn from the buffer.
        Update(form_.DoneCheck);
        TickDone(item(), doneAtOpen_, data::ThreadFiles().clock().now());
        Display(form_.CompletionDateEntry);
        Display(form_.CompletionTimeEntry);
    } else if (control == form_.CalendarButton) {
        // Saves the typed values to the buffer first, so the calendar opens on the date now on
        // screen.
        Update();
        if (const auto& calendar = engine::programServices().calendar) {
            item().CompletionDate = calendar(item().CompletionDate, CalendarTitle, CalendarAnyDay);
            Display(form_.CompletionDateEntry);
        }
    }
    return RecordForm::TakeAccepted();
}

// Each check that fails returns Notify before anything is stamped or saved, so a refused save
// leaves the form open with the item's stamps untouched.
ui::Level UpdateTodo::TakeCompleted() {
    Update();
    if (!priorityInRange()) {
        Select(form_.PrioritySpin);
        return ui::Level::Notify;
    }
    if (required_.Incomplete(false))
        return ui::Level::Notify;
    data::QvFileSet& files = data::ThreadFiles();
    // Must precede the base call, which does the saving; stamps set after it would miss the stored
    // row.
    StampSave(files, item(), runtime::text(files.globals().UserID), files.clock().now());
    return RecordForm::TakeCompleted();
}

} // namespace organiser
