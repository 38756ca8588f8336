/*
 * Puts the form helpers on one window and routes the window's events to them. Init reads
 * HelpersSetup(), so a test fills that in before it opens the form; it then opens the window,
 * binds the entries and hands the controls to each helper. The Take overrides add the helpers'
 * part before or after the base handling, and Kill lets the helpers go before the base window.
 */
#include "TestFormHelpers.h"

#include "ui/Events.h"
#include "ui/ProcedureRegistry.h"

#include <QHeaderView>
#include <QTableWidget>

namespace kttest {

namespace {
ui::ProcedureRegistration registration("TestFormHelpers", &ui::WindowProcedure<TestFormHelpers>);
constexpr char NamesId[] = "Names";
} // namespace

// One object for the whole process: what a test sets stays set for forms opened later.
FormHelpersSetup& HelpersSetup() {
    static FormHelpersSetup setup;
    return setup;
}

std::string& SavedName() {
    static std::string name;
    return name;
}

// Deleting a list item also removes it from its list. With no current item the text is empty and
// the delete does nothing, so the Drop that follows adds nothing. Dragging "Beta" leaves Alpha and
// Gamma on the left.
void TestFormHelpers::MoveName::Drag() {
    QListWidgetItem* item = form_.LeftList->currentItem();
    moving_ = item ? item->text() : QString();
    delete item;
}

void TestFormHelpers::MoveName::Drop() {
    if (!moving_.isEmpty())
        form_.RightList->addItem(moving_);
    // Cleared so that a second Drop without a Drag cannot add the name again.
    moving_.clear();
}

ui::Level TestFormHelpers::Init() {
    // Opened without a request, the form inserts; the default has to stand before the base Init
    // runs.
    if (ui::GlobalRequest() == 0)
        ui::GlobalRequest() = ui::InsertRecord;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    // Cleared so that the next window does not take over this form's request.
    ui::GlobalRequest() = 0;
    Open(form_);
    SetMinimumSize(FormHelpersWidth, FormHelpersHeight);
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    Bind(form_.NameEntry, ui::TextField(name_));
    Bind(form_.StartEntry, ui::TextField(start_));
    Bind(form_.TeamEntry, ui::TextField(team_));
    wizard_.Init(*this, form_.Sheet, form_.BackButton, form_.NextButton, HelpersSetup().mode, false, false, true,
                 form_.CancelButton, form_.OkButton);
    required_.Init(*this, std::string(desktop::ReqFldTitle), std::string(desktop::ReqFldTemplate));
    // The same sheet the wizard turns, so TakeAccepted can ask about its entries before a page is
    // left.
    required_.RegisterWizard(form_.Sheet);
    completion_.Init(*this, ui::TextField(name_), form_.NameEntry, HelpersSetup().names, false);
    colourTabs_.Init(*Window(), desktop::ColourTabClass::NoColour, desktop::ColourTabClass::NoColour, false, false,
                     true, desktop::ColourTabClass::NoColour, desktop::ColourTabClass::Grey);
    colourTabs_.ColourTabs();
    tabMenu_.Init(*this, HelpersSetup().menu);
    tabMenu_.AddSheet(form_.Sheet);
    tabMenu_.PrepareWindow();
    dateKeys_.Init(*Window(), HelpersSetup().clock);

    for (const char* name : {"Alpha", "Beta", "Gamma"})
        form_.LeftList->addItem(name);
    moveName_.Init(*this, form_.LeftList, form_.RightList, NamesId);

    form_.Table->setColumnCount(2);
    form_.Table->setHorizontalHeaderLabels({"Task", "Note"});
    form_.Table->setRowCount(2);
    // The table takes ownership of its items, so nothing here deletes them.
    form_.Table->setItem(0, 0, new QTableWidgetItem("Backup"));
    form_.Table->setItem(0, 1, new QTableWidgetItem("nightly"));
    form_.Table->setItem(1, 0, new QTableWidgetItem("Report"));
    form_.Table->setItem(1, 1, new QTableWidgetItem("weekly"));
    form_.Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    form_.Table->horizontalHeader()->setStretchLastSection(true);
    form_.Table->setCurrentCell(0, 0);
    // Makes the key arrive as an AlertKey event, which TakeEvent answers by opening the editor.
    Alert(EditKey);

    if (!SetUpPeopleList(*this, browse_, *form_.List, form_.InsertButton, form_.ChangeButton, form_.ViewButton,
                         form_.CopyButton, HelpersSetup().menu))
        return ui::Level::Fatal;
    return ui::Level::Benign;
}

ui::Level TestFormHelpers::Kill() {
    // The editor works on the table, so it goes first, while the window is still there.
    edit_.reset();
    completion_.Kill();
    required_.Kill();
    wizard_.Kill();
    tabMenu_.Kill();
    dateKeys_.Kill();
    colourTabs_.Kill();
    return WindowManager::Kill();
}

int TestFormHelpers::Run(int number, int request) {
    return number == TestKTList::UpdatePeople ? ui::CallForm<TestPersonForm>(request) : ui::RequestCancelled;
}

ui::Level TestFormHelpers::TakeNewSelection() {
    // The colours depend on the selected tab, so they are set again after a change of page; Init
    // set them the first time.
    if (Field() == form_.Sheet)
        colourTabs_.ColourTabs();
    return WindowManager::TakeNewSelection();
}

ui::Level TestFormHelpers::TakeEvent() {
    if (Event() == ui::event::AlertKey && Keycode() == EditKey && Field() == form_.Table) {
        QTableWidget* table = form_.Table;
        edit_ = std::make_unique<treelist::SBRWEditEntryClass>();
        cell_ = table->currentItem() ? table->currentItem()->text().toStdString() : std::string();
        // Set before Init, so no action can come without a receiver. The callback runs after
        // TakeEvent has returned, which is why the editor and the text are members.
        edit_->OnAction = [this, table](treelist::EditAction action) {
            if (action != treelist::EditAction::Cancel && table->currentItem())
                table->currentItem()->setText(QString::fromStdString(cell_));
            // Only the control is destroyed: resetting edit_ here would delete the callback while
            // it is running.
            edit_->DestroyControl();
        };
        edit_->Init(*table, table->currentColumn(), cell_);
    }
    return WindowManager::TakeEvent();
}

ui::Level TestFormHelpers::TakeAccepted() {
    // The wizard leaves a page only with its required entries filled.
    if (Field() == form_.NextButton && required_.Incomplete(true))
        return ui::Level::Notify;
    return WindowManager::TakeAccepted();
}

ui::Level TestFormHelpers::TakeCompleted() {
    const ui::Level level = WindowManager::TakeCompleted();
    // Asked after the base has completed the form, so a cancelled form leaves the last saved name
    // as it was.
    if (Response() == ui::RequestCompleted)
        SavedName() = name_;
    return level;
}

} // namespace kttest
