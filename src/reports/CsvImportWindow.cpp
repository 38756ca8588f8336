/*
 * Lets the user match the columns of a CSV file to the fields of a data file and start the import.
 * Procedure opens the file and calls the window only if that works; Init fills the two lists and
 * the preview, TakeAccepted turns each button into a call on the shared CsvImport and redraws what
 * it changed, and run starts the import itself. The lists hold copies for display, and their
 * current rows serve as indexes into Columns() and Targets(). Procedure owns the CsvImport, which
 * therefore outlives the window, and closes it afterwards.
 */
#include "reports/CsvImportWindow.h"

#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "reports/AskPicture.h"
#include "ui/Dialogs.h"
#include "ui/LayoutMinimum.h"
#include "ui/ProcedureRegistry.h"
#include "ui_CsvImportWindow.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

namespace reports {

namespace {

constexpr int MinimumWidthUnits = 470;
constexpr int MinimumHeightUnits = 250;

// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string_view procedureOf(CsvFile file) {
    switch (file) {
    case CsvFile::Schedule:
        return ImportScheduleCSVProcedure;
    case CsvFile::Contact:
        return ImportContactCSVProcedure;
    case CsvFile::Todo:
        break;
    }
    return ImportTodoCSVProcedure;
}

// Gives -1 when the list has no current item, so callers test for that or raise it to 0 before
// using it as an index.
int currentRow(const QTreeWidget* list) {
    return list->indexOfTopLevelItem(list->currentItem());
}

// Sets the list's current row without the window hearing of it, so two lists that follow each other do not
// chase each other's selection.
void setRow(QTreeWidget* list, int row) {
    const QSignalBlocker quiet(list->selectionModel());
    // A row outside the list finds no item, and the selection stays as it is.
    if (QTreeWidgetItem* item = list->topLevelItem(row))
        list->setCurrentItem(item);
}

// These objects register during static initialisation, tying each procedure name to Procedure with
// its kind of file; procedureOf gives the same names back when the window is called.
const ui::ProcedureRegistration scheduleImport(ImportScheduleCSVProcedure,
                                               [] { CsvImportWindow::Procedure(CsvFile::Schedule); });
const ui::ProcedureRegistration contactImport(ImportContactCSVProcedure,
                                              [] { CsvImportWindow::Procedure(CsvFile::Contact); });
const ui::ProcedureRegistration todoImport(ImportTodoCSVProcedure, [] { CsvImportWindow::Procedure(CsvFile::Todo); });

} // namespace

void CsvImportWindow::Procedure(CsvFile file) {
    // Tasks are added only past the user lock, as the task editor adds them.
    if (file == CsvFile::Schedule && !engine::PasswordGranted()) {
        ui::GlobalResponse() = ui::RequestCancelled;
        return;
    }
    CsvImport import(file, data::ThreadFiles(), ui::dialogs());
    // No name is passed, so Open asks the user for the file. A dialog left without a choice and a
    // file that is refused both end as a cancelled request.
    if (!import.Open()) {
        ui::GlobalResponse() = ui::RequestCancelled;
        return;
    }
    ui::CallProcedure<CsvImportWindow>(procedureOf(file), import);
    import.Close();
}

CsvImportWindow::CsvImportWindow(std::string_view procedure, CsvImport& import)
    : WindowManager(std::string(procedure)), import_(import) {}

CsvImportWindow::~CsvImportWindow() = default;

ui::Level CsvImportWindow::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    data::ThreadFiles().errors().SetProcedureName(ProcedureName());
    form_ = std::make_unique<Ui::CsvImportWindow>();
    Open(*form_);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    ui::KeepLayoutMinimum(Window());
    for (QTreeWidget* list : {form_->Columns, form_->Targets}) {
        list->header()->setStretchLastSection(true);
        list->header()->setSectionResizeMode(QHeaderView::Interactive);
    }
    showColumns();
    showTargets();
    showPreview();
    // Widths are fitted to the contents, so this has to follow the calls that fill the lists.
    for (QTreeWidget* list : {form_->Columns, form_->Targets})
        list->resizeColumnToContents(0);
    form_->Columns->resizeColumnToContents(1);
    form_->Targets->setColumnWidth(1, form_->Targets->fontMetrics().horizontalAdvance(QStringLiteral("==")));
    form_->StripHeader->setChecked(import_.stripHeader);
    setRow(form_->Columns, 0);
    setRow(form_->Targets, 0);
    SetOkControl(form_->OkButton);
    SetCancelControl(form_->CancelButton);
    Select(form_->Columns);
    return ui::Level::Benign;
}

void CsvImportWindow::showColumns() {
    // Read before clear() loses it, and restored after the rebuild. On the first call there is no
    // current row, and -1 becomes 0, the first row.
    const int current = std::max(currentColumn(), 0);
    QTreeWidget* list = form_->Columns;
    // Clearing and refilling would otherwise report selection changes and move the other list. The
    // blocker inside setRow puts back the state it found, so signals stay blocked until this one
    // goes.
    const QSignalBlocker quiet(list->selectionModel());
    list->clear();
    for (const CsvImportColumn& column : import_.Columns())
        list->addTopLevelItem(
            new QTreeWidgetItem(QStringList{qs(column.name), qs(column.typeText), qs(column.sample)}));
    setRow(list, current);
    form_->RecordNumber->setText(QString::number(import_.RecordNumber()));
}

void CsvImportWindow::showTargets() {
    const int current = std::max(currentTarget(), 0);
    QTreeWidget* list = form_->Targets;
    const QSignalBlocker quiet(list->selectionModel());
    list->clear();
    for (const CsvImportTarget& target : import_.Targets()) {
        // An unassigned target holds -1, which must not reach the index into Columns() below.
        const bool assigned = target.column >= 0;
        list->addTopLevelItem(new QTreeWidgetItem(
            QStringList{qs(target.label), assigned ? QStringLiteral("=") : QString(),
                        assigned ? qs(import_.Columns()[std::size_t(target.column)].name) : QString()}));
    }
    setRow(list, current);
}

void CsvImportWindow::showPreview() {
    // A reader of its own, so the line the lists show stays where it is.
    CsvEngine reader(ui::dialogs());
    QTableWidget* table = form_->Preview;
    QStringList headings;
    for (const CsvImportColumn& column : import_.Columns())
        headings << qs(column.name);
    table->setColumnCount(int(headings.size()));
    table->setHorizontalHeaderLabels(headings);
    // The headings are already set, so a file that cannot be opened again leaves them above an
    // empty table.
    if (reader.CSVOpenImportFile(import_.FileName()) == 0)
        return;
    for (int line = 0; line < PreviewLines && reader.CSVReadLine() != 0; ++line) {
        // Rows are added as lines turn up, so a file shorter than PreviewLines leaves no blank
        // rows at the end.
        table->setRowCount(line + 1);
        for (int column = 0; column < table->columnCount() && reader.CSVNextField() != CsvFieldKind::None; ++column)
            table->setItem(line, column, new QTableWidgetItem(qs(reader.Field())));
    }
    reader.CSVCloseImportFile();
    table->resizeColumnsToContents();
}

int CsvImportWindow::currentColumn() const {
    return currentRow(form_->Columns);
}

int CsvImportWindow::currentTarget() const {
    return currentRow(form_->Targets);
}

void CsvImportWindow::selectColumn(int column) {
    setRow(form_->Columns, column);
}

void CsvImportWindow::selectTarget(int target) {
    setRow(form_->Targets, target);
}

ui::Level CsvImportWindow::run() {
    // Nothing is closed on this path, so the window stays up for the user to assign a column and
    // try again.
    if (!import_.AnyAssigned()) {
        ui::dialogs().message(NoImportFieldsText, NoImportFieldsTitle, ui::Icon::Exclamation);
        Select(form_->Columns);
        return ui::Level::Notify;
    }
    import_.stripHeader = form_->StripHeader->isChecked();
    const CsvImport::Outcome outcome = import_.Run();
    // A failed import answers the caller just as a cancelled one does, and the window closes after
    // any outcome; CsvImport::Run has shown its own message for a bad line.
    SetResponse(outcome == CsvImport::Outcome::Completed ? ui::RequestCompleted : ui::RequestCancelled);
    Close();
    return ui::Level::Benign;
}

ui::Level CsvImportWindow::TakeAccepted() {
    const int column = currentColumn();
    const int target = currentTarget();
    if (Field() == form_->NextButton) {
        if (import_.Next()) {
            // Auto matches labels against the samples, and from here on these come from a later
            // line instead of the header.
            form_->AutoButton->setEnabled(false);
            showColumns();
        } else {
            // There is no further line to show. The list is selected because a disabled button
            // cannot keep the focus.
            form_->NextButton->setEnabled(false);
            Select(form_->Columns);
        }
    } else if (Field() == form_->PictureButton) {
        if (column >= 0) {
            // The answer goes straight to SetPicture, which ignores a blank one, so the column
            // then keeps its picture.
            import_.SetPicture(std::size_t(column), AskPicture::Ask(import_.Columns()[std::size_t(column)].picture));
            showColumns();
        }
    } else if (Field() == form_->AssignButton) {
        if (column >= 0 && target >= 0) {
            import_.Assign(std::size_t(target), std::size_t(column));
            showTargets();
        }
    } else if (Field() == form_->AutoButton) {
        import_.Auto();
        // run copies this box over import_.stripHeader, so ticking it here keeps the setting Auto
        // has just made.
        form_->StripHeader->setChecked(true);
        // Auto can give a column a new picture as well as a target, so both lists are redrawn,
        // where Assign needs only the targets.
        showColumns();
        showTargets();
    } else if (Field() == form_->UnassignButton) {
        if (target >= 0) {
            import_.Unassign(std::size_t(target));
            showTargets();
        }
    } else if (Field() == OkControl()) {
        return run();
    }
    return WindowManager::TakeAccepted();
}

ui::Level CsvImportWindow::TakeNewSelection() {
    if (Field() == form_->Columns) {
        const auto& targets = import_.Targets();
        // The first target on the column is chosen. With targets 1 and 4 both on column 2,
        // selecting that column goes to target 1, while selecting target 4 still leads back to
        // column 2. A column no target uses leaves the other list alone.
        for (std::size_t t = 0; t < targets.size(); ++t)
            if (targets[t].column == currentColumn()) {
                selectTarget(int(t));
                break;
            }
    } else if (Field() == form_->Targets) {
        const int target = currentTarget();
        if (target >= 0 && import_.Targets()[std::size_t(target)].column >= 0)
            selectColumn(import_.Targets()[std::size_t(target)].column);
    }
    return WindowManager::TakeNewSelection();
}

} // namespace reports
