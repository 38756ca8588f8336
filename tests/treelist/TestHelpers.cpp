/*
 * Registers two windows by name and drives the helper classes inside them. The windows take their
 * settings from NextSetup() and leave what happened in WindowLog(), so a test fills the first
 * before it creates a window and reads the second afterwards. In the table window an edit runs in
 * a circle: startEdit makes the edit control, its action calls endEdit, which stores the value and
 * posts EditMove, and TakeEvent then starts the next cell. The sizing window places itself within
 * the given frame and leaves later sizing to the resizer.
 */
#include "TestHelpers.h"

#include "ui/Events.h"
#include "ui/ProcedureRegistry.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace helperstest {

namespace {
ui::ProcedureRegistration helpers("TestHelpers", &ui::WindowProcedure<TestHelpers>);
ui::ProcedureRegistration sizing("TestSizing", &ui::WindowProcedure<TestSizing>);
constexpr char DatePicture[] = "@d6";
constexpr char Ticked[] = "1";
} // namespace

// One Setup serves the whole run and the windows do not reset it, so its pointers must stay valid
// until a test replaces them. The clock is read as early as the construction of TestHelpers, for
// cellDateKeys_.
Setup& NextSetup() {
    static Setup setup;
    return setup;
}
// The windows add to this log without clearing it, so entries of an earlier window remain until a
// test resets them.
Log& WindowLog() {
    static Log log;
    return log;
}

// Deleting a QListWidgetItem also takes it out of its list, so the text is copied first. Without a
// current item the drag is still counted, but the text stays empty and Drop adds nothing.
void MoveName::Drag() {
    ++WindowLog().drags;
    QListWidgetItem* item = from_->currentItem();
    dragged_ = item ? item->text() : QString();
    delete item;
}

void MoveName::Drop() {
    if (!dragged_.isEmpty())
        to_->addItem(dragged_);
    // Emptied so that a second Drop without a new Drag does not add the name again.
    dragged_.clear();
}

ui::Level TestHelpers::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    // The widget pointers in form_ are filled in when the form is built, so the steps that pass
    // widgets on come after this. moveName_ was constructed earlier but holds references to the
    // list pointers, and so sees the new values.
    Open(form_);
    SetMinimumSize(200, 150);
    dateKeys_.Init(*Window(), NextSetup().clock);
    tabMenu_.Init(*this, NextSetup().menu);
    tabMenu_.AddSheet(form_.Sheet);
    tabMenu_.PrepareWindow(1);
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        form_.LeftList->addItem(name);
    moveName_.Init(*this, form_.LeftList, form_.RightList, "Names  ");
    form_.Table->setColumnCount(3);
    form_.Table->setHorizontalHeaderLabels({"Name", "Joined", "Active"});
    const char* rows[][3] = {{"Ada", "10/12/2024", "1"}, {"Bo", "01/03/2025", "0"}, {"Cy", "31/12/2025", "1"}};
    form_.Table->setRowCount(3);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            form_.Table->setItem(row, column, new QTableWidgetItem(rows[row][column]));
    form_.Table->setEditTriggers(QAbstractItemView::NoEditTriggers); // edited in place by the helpers
    form_.Table->horizontalHeader()->setStretchLastSection(true);
    form_.Table->setCurrentCell(0, 0);
    // Brings F2 to TakeEvent as an AlertKey event, which starts an edit on the current cell.
    Alert(EditKey);
    return ui::Level::Benign;
}

ui::Level TestHelpers::Kill() {
    // The edit works on a table of this window, so it goes before the base class ends the window.
    edit_.reset();
    tabMenu_.Kill();
    dateKeys_.Kill();
    return WindowManager::Kill();
}

void TestHelpers::startEdit(int row, int column) {
    QTableWidget* table = form_.Table;
    // This check also ends a run of moves: Forward from column 2 asks for column 3 of 3 and is
    // refused, so editing stops there instead of wrapping to the next row.
    if (row < 0 || row >= table->rowCount() || column < 0 || column >= table->columnCount())
        return;
    table->setCurrentCell(row, column);
    if (column == ActiveColumn)
        edit_ = std::make_unique<treelist::SBRWEditCheckClass>();
    else
        edit_ = std::make_unique<treelist::SBRWEditEntryClass>();
    // A member rather than a local, because the text must last until endEdit writes it back to the
    // cell.
    value_ = table->item(row, column)->text().toStdString();
    edit_->OnAction = [this](treelist::EditAction action) { endEdit(action); };
    if (!edit_->Init(*table, column, value_))
        return;
    // Each edit has a control of its own, so the date keys are attached anew every time the date
    // column is edited.
    if (column == JoinedColumn) {
        edit_->Control()->setProperty("picture", DatePicture);
        cellDateKeys_.SetupAlertKeys(*edit_->Control());
    }
}

// Cancel leaves the cell as it was and Complete stores the value and stops. The other actions
// store it and then ask for a neighbouring cell.
void TestHelpers::endEdit(treelist::EditAction action) {
    WindowLog().actions.push_back(action);
    QTableWidget* table = form_.Table;
    const int row = table->currentRow(), column = edit_->Column();
    if (action != treelist::EditAction::Cancel)
        table->item(row, column)->setText(QString::fromStdString(value_));
    edit_->DestroyControl();
    // This code runs inside the OnAction callback of edit_, and startEdit replaces edit_. Starting
    // the next edit directly would destroy the object whose callback is still running.
    if (action != treelist::EditAction::Cancel && action != treelist::EditAction::Complete)
        Post(EditMove, table, int(action)); // the next cell is edited from the window's loop
}

ui::Level TestHelpers::TakeEvent() {
    if (Event() == EditMove) {
        // endEdit destroys the control but keeps the edit object, so its column can still be read
        // here. The action travels as the key code: NextRow from row 0, column 1 opens row 1,
        // column 1.
        const int row = form_.Table->currentRow(), column = edit_ ? edit_->Column() : 0;
        switch (treelist::EditAction(Keycode())) {
        case treelist::EditAction::Forward:
            startEdit(row, column + 1);
            break;
        case treelist::EditAction::Backward:
            startEdit(row, column - 1);
            break;
        case treelist::EditAction::NextRow:
            startEdit(row + 1, column);
            break;
        case treelist::EditAction::PreviousRow:
            startEdit(row - 1, column);
            break;
        default:
            break;
        }
        return ui::Level::Benign;
    }
    if (Event() == ui::event::AlertKey && Keycode() == EditKey && Field() == form_.Table)
        startEdit(form_.Table->currentRow(), form_.Table->currentColumn());
    return WindowManager::TakeEvent();
}

ui::Level TestHelpers::TakeAccepted() {
    // Field() may be an object that is not a widget; the cast then gives null and nothing is
    // logged.
    if (auto* widget = qobject_cast<QWidget*>(Field()))
        WindowLog().accepted.push_back(widget->objectName().toStdString());
    if (Field() == form_.Table)
        startEdit(form_.Table->currentRow(), form_.Table->currentColumn());
    if (Field() == form_.CloseButton)
        Close();
    return WindowManager::TakeAccepted();
}

ui::Level TestSizing::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    Open(form_);
    // The smallest size of the category pick list, in dialog units.
    SetMinimumSize(157, 130);
    // A mark placed by hand in the bottom-right corner: the resizer keeps it there.
    corner_ = new QLabel("#", Window());
    // Measured from the right and bottom edges: 20 less the width of 16 leaves 4 pixels on the
    // right, and 16 less the height of 14 leaves 2 below.
    corner_->setGeometry(Window()->width() - 20, Window()->height() - 16, 16, 14);
    corner_->show();
    const Setup& setup = NextSetup();
    // Opened in the middle of the frame's client area, as a child window opens.
    if (setup.frame && setup.frame->Measured()) {
        // Converts the frame's dialog units to pixels, a quarter of the average character width
        // across and an eighth of the font height down. A width of 200 with 6-pixel characters
        // gives 200 * 6 / 4 = 300.
        const QFontMetrics metrics(Window()->font());
        const QSize area(setup.frame->GetW() * metrics.averageCharWidth() / 4,
                         setup.frame->GetH() * metrics.height() / 8);
        Window()->move(setup.frame->Origin() +
                       QPoint((area.width() - Window()->width()) / 2, (area.height() - Window()->height()) / 2));
    }
    // Without a frame, or when the resizer refuses, the window still opens; the test learns of it
    // from resizeProblem and not from the returned level.
    if (!setup.frame || !resizer_.Init(*setup.frame, *this, 4, 4)) {
        WindowLog().resizeProblem = resizer_.Problem();
        return ui::Level::Benign;
    }
    resizer_.AddControl(corner_, 1, 1, 0, 0);
    resizer_.InitialResize(false, setup.horizontal, setup.vertical);
    return ui::Level::Benign;
}

ui::Level TestSizing::TakeAccepted() {
    if (Field() == form_.CloseButton)
        Close();
    return WindowManager::TakeAccepted();
}

} // namespace helperstest
