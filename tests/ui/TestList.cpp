/*
 * Shows the rows of TestTable and opens TestForm on them. A button press becomes a request in
 * TakeAccepted, the highlighted row is copied to the thread's buffer, and Run calls the form,
 * which works on that same buffer. Refresh rebuilds the list afterwards, or when TestChanged
 * arrives from a form on another thread. The two counters go to a label where the tests can read
 * them.
 */
#include "TestList.h"

#include "TestForm.h"
#include "TestTable.h"
#include "runtime/FixedText.h"
#include "ui/Dialogs.h"
#include "ui/ProcedureRegistry.h"

namespace uitest {

namespace {
ui::ProcedureRegistration registration("TestList", &ui::WindowProcedure<TestList>);
constexpr int UpdateTestForm = 1;
} // namespace

ui::Level TestList::Init() {
    // The check must come before the window opens: a second plain list ends here, while a pick
    // list may open beside the first.
    if (ui::GlobalRequest() != ui::SelectRecord && SingleInstance() == ui::Level::Fatal)
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    Open(form_);
    Refresh();
    ShowCounts();
    return ui::Level::Benign;
}

int TestList::Run(int number, int request) {
    return number == UpdateTestForm ? ui::CallForm<TestForm>(request) : ui::RequestCancelled;
}

void TestList::Refresh() {
    form_.Rows->clear();
    for (const TestRecord& row : TestTable::global().rows)
        form_.Rows->addItem(QString::fromStdString(std::string(runtime::text(row.Name))));
}

void TestList::LoadHighlighted() {
    const int row = form_.Rows->currentRow();
    const auto& rows = TestTable::global().rows;
    // Refresh adds items in table order, so the list position is also the index into rows. With no
    // row highlighted it is -1 and the buffer stays as it was.
    if (row >= 0 && row < int(rows.size()))
        TestBuffer() = rows[std::size_t(row)];
}

void TestList::ShowCounts() {
    form_.EventsLabel->setText(QStringLiteral("changes %1, focus %2").arg(changes_).arg(gainFocus_));
}

ui::Level TestList::TakeAccepted() {
    int request = 0;
    if (Field() == form_.NewButton)
        request = ui::InsertRecord;
    else if (Field() == form_.EditButton)
        request = ui::ChangeRecord;
    else if (Field() == form_.DeleteButton)
        request = ui::DeleteRecord;
    else if (Field() == form_.ViewButton)
        request = ui::SelectRecord;
    if (request != 0) {
        // An insert primes its own record, so it needs no row.
        if (request != ui::InsertRecord)
            LoadHighlighted();
        const int response = Run(UpdateTestForm, request);
        // Shows 1 after a saved record and 2 after a cancelled form.
        form_.ResponseLabel->setText(QString::number(response));
        Refresh();
    } else if (Field() == form_.ClearButton) {
        if (ui::dialogs().message("Remove every test record?", "Clear", ui::Icon::Question,
                                  ui::button::Yes | ui::button::No, ui::button::No) == ui::button::Yes) {
            TestTable::global().rows.clear();
            Refresh();
        }
    } else if (Field() == form_.CloseButton) {
        Close();
    }
    return WindowManager::TakeAccepted();
}

ui::Level TestList::TakeEvent() {
    if (Event() == TestChanged) {
        ++changes_;
        Refresh();
        ShowCounts();
    }
    return WindowManager::TakeEvent();
}

ui::Level TestList::TakeWindowEvent() {
    if (Event() == ui::event::GainFocus) {
        ++gainFocus_;
        ShowCounts();
    }
    return WindowManager::TakeWindowEvent();
}

} // namespace uitest
