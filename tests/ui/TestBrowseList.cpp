/*
 * Fills a people list from the thread's people file and lets the user edit or pick a record. Init
 * ties the browse to the window, then adds columns, sort orders, locators and buttons. An update
 * comes back through Run, which opens TestBrowseForm, and PeopleChanged makes the browse reload
 * from the file.
 */
#include "TestBrowseList.h"

#include "PeopleFiles.h"
#include "TestBrowseForm.h"
#include "ui/ProcedureRegistry.h"

#include <QApplication>
#include <QStyle>

namespace browsetest {

namespace {
ui::ProcedureRegistration registration("TestBrowseList", &ui::WindowProcedure<TestBrowseList>);
} // namespace

void PeopleBrowse::SetQueueRecord(ui::ListRow& row) {
    BrowseClass::SetQueueRecord(row);
    const auto& person = *static_cast<const PEOPLE*>(File().record());
    const ui::ListColumn& mark = Format().columns.front();
    row.setIcon(mark, person.Active ? ActiveIcon : InactiveIcon);
    // Active people keep the colours the row already has.
    if (!person.Active)
        row.setColours(mark, {InactiveColour, -1, 0xFFFFFF, -1});
}

ui::Level TestBrowseList::Init() {
    // Reads the global request because the base Init has not run yet. A pick list skips the check,
    // so it can open beside a list that is already there.
    if (ui::GlobalRequest() != ui::SelectRecord && SingleInstance() == ui::Level::Fatal)
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    PeopleFiles& files = ThreadPeople();
    Open(form_);
    browse_.Init(files.file, *form_.List, form_.List);
    browse_.Bindings().bind("Mark", &mark_);
    if (!form_.List->Attach(*this, browse_))
        return ui::Level::Fatal;
    for (const char* name : {"Mark", "PEO:Name", "PEO:Team", "PEO:Joined", "PEO:Score"})
        browse_.AddField(name);
    // A locator goes with the sort order added just before it, so these calls must stay in pairs.
    browse_.AddSortOrder(ByName, ui::StepKind::String);
    browse_.AddLocator(ui::LocatorKind::Entry, form_.LocatorEntry);
    browse_.AddSortOrder(ByTeamName, ui::StepKind::String);
    browse_.AddLocator(ui::LocatorKind::Step);
    browse_.SetOrderControl(form_.OrderTabs);
    browse_.SetAskProcedure(UpdatePeople);
    browse_.SetUpdateControls(form_.InsertButton, form_.ChangeButton, form_.DeleteButton);
    form_.List->SetIcon(ActiveIcon, QApplication::style()->standardIcon(QStyle::SP_DialogYesButton));
    form_.List->SetIcon(InactiveIcon, QApplication::style()->standardIcon(QStyle::SP_DialogNoButton));
    if (Request() == ui::SelectRecord) {
        browse_.SetSelectControl(form_.SelectButton);
        browse_.SetSelecting(true);
    } else {
        form_.SelectButton->hide();
    }
    return ui::Level::Benign;
}

int TestBrowseList::Run(int number, int request) {
    // A number other than UpdatePeople opens no form and counts as cancelled.
    return number == UpdatePeople ? ui::CallForm<TestBrowseForm>(request) : ui::RequestCancelled;
}

ui::Level TestBrowseList::TakeAccepted() {
    if (Field() == form_.CloseButton)
        Close();
    return WindowManager::TakeAccepted();
}

ui::Level TestBrowseList::TakeEvent() {
    if (Event() == PeopleChanged)
        browse_.ResetFromFile();
    return WindowManager::TakeEvent();
}

} // namespace browsetest
