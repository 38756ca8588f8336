/*
 * Lets the user pick, order and format the fields of one table and then exports them. The
 * left-hand source list, all_, stays fixed, while the buttons change chosen_, and after a change
 * of its rows showExportFields rebuilds the second list from it, so a row number in that list is
 * also an index into chosen_. TakeAccepted sends each button to its method, and OK leads to run,
 * which hands chosen_ to CsvExport and closes the window. Small event filters on both lists add
 * marking by the Ctrl key alone.
 */
#include "reports/CsvExportWindow.h"

#include "common/OpenDataFile.h"
#include "data/ThreadFiles.h"
#include "reports/AskPicture.h"
#include "ui/Dialogs.h"
#include "ui/LayoutMinimum.h"
#include "ui/ProcedureRegistry.h"
#include "ui_CsvExportWindow.h"

#include <QKeyEvent>
#include <QTreeWidget>

#include <algorithm>

namespace reports {

namespace {

constexpr int MinimumWidthUnits = 300;
constexpr int MinimumHeightUnits = 180;

std::string_view procedureOf(CsvFile file) {
    switch (file) {
    case CsvFile::Schedule:
        return ExportScheduleCSVProcedure;
    case CsvFile::Contact:
        return ExportContactCSVProcedure;
    case CsvFile::Todo:
        break;
    }
    return ExportTodoCSVProcedure;
}

void fill(QTreeWidget* list, const std::vector<CsvExportField>& fields) {
    list->clear();
    for (const CsvExportField& field : fields)
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromStdString(field.label)}));
}

// The selection comes in no promised order, so the rows are sorted: add appends fields in the
// order of the list, and remove relies on ascending rows to erase from the end.
std::vector<int> markedRows(QTreeWidget* list) {
    std::vector<int> rows;
    for (QTreeWidgetItem* item : list->selectedItems())
        rows.push_back(list->indexOfTopLevelItem(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The Ctrl key pressed and let go by itself toggles the current row's mark, as the space bar does. Any other key
// or a click while it is down makes it a modifier (Ctrl+click, Ctrl+Down), which the list handles as usual.
class CtrlAloneToggles final : public QObject {
public:
    // The list is the parent and deletes the filter with itself, so Init need not keep the
    // pointer. Keys arrive at the list but mouse presses at its viewport, hence a filter on each.
    explicit CtrlAloneToggles(QTreeWidget* list) : QObject(list), list_(list) {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A key held down repeats its press; the repeats are passed over so that they neither
            // start nor end a lone Ctrl. Another key sets alone_ to false, so letting Ctrl go
            // after Ctrl+Down toggles nothing.
            if (!key->isAutoRepeat())
                alone_ = key->key() == Qt::Key_Control;
            break;
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Control && !key->isAutoRepeat() && alone_ && list_->currentIndex().isValid())
                list_->selectionModel()->select(list_->currentIndex(),
                                                QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
            if (!key->isAutoRepeat())
                alone_ = false;
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
            // If the focus leaves while Ctrl is down, its release may go elsewhere; without this a
            // later release could toggle a row by mistake.
            alone_ = false;
            break;
        default:
            break;
        }
        // Events are watched but not consumed, so the list still handles each one itself.
        return false;
    }

private:
    QTreeWidget* list_;
    bool alone_ = false;
};

// These objects exist for their constructors, which tie each procedure name to a window for its
// table.
const ui::ProcedureRegistration scheduleExport(ExportScheduleCSVProcedure,
                                               [] { ui::CallProcedure<CsvExportWindow>(CsvFile::Schedule); });
const ui::ProcedureRegistration contactExport(ExportContactCSVProcedure,
                                              [] { ui::CallProcedure<CsvExportWindow>(CsvFile::Contact); });
const ui::ProcedureRegistration todoExport(ExportTodoCSVProcedure,
                                           [] { ui::CallProcedure<CsvExportWindow>(CsvFile::Todo); });

} // namespace

// chosen_ is copied from all_, so the export starts with every field chosen. This needs all_ to be
// declared ahead of chosen_ in the class, as members are built in that order.
CsvExportWindow::CsvExportWindow(CsvFile file)
    : WindowManager(std::string(procedureOf(file))), file_(file), all_(CsvExport::AllFields(file)), chosen_(all_) {}

// Defined here because the header only declares Ui::CsvExportWindow, and deleting form_ needs the
// complete type.
CsvExportWindow::~CsvExportWindow() = default;

// The data file is opened before the form is built, so a failure ends in Fatal with no window
// shown. The lists are filled after Open, and the control set as OK here is the one TakeAccepted
// compares with.
ui::Level CsvExportWindow::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    files.errors().SetProcedureName(ProcedureName());
    // The data file opens once for the window's life, as the export itself needs it.
    CsvRecord record(CsvTable(file_), files);
    if (!record.File().isOpen() && !engine::OpenDataFile(record.File()))
        return ui::Level::Fatal;
    form_ = std::make_unique<Ui::CsvExportWindow>();
    Open(*form_);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    ui::KeepLayoutMinimum(Window());
    new CtrlAloneToggles(form_->AllFields);
    new CtrlAloneToggles(form_->ExportFields);
    fill(form_->AllFields, all_);
    showExportFields(0, {});
    SetOkControl(form_->OkButton);
    SetCancelControl(form_->CancelButton);
    form_->AllFields->setCurrentItem(form_->AllFields->topLevelItem(0));
    Select(form_->AllFields);
    return ui::Level::Benign;
}

// Filling the list drops its current row and its marks, so callers pass both in again, as rows of
// the new chosen_.
void CsvExportWindow::showExportFields(int current, const std::vector<int>& marked) {
    QTreeWidget* list = form_->ExportFields;
    fill(list, chosen_);
    // NoUpdate moves the current row without marking it. The clamp covers rows gone from the end:
    // with rows 1 and 2 of three removed, current 1 becomes 0. An empty list has no valid range to
    // clamp to and is skipped.
    if (!chosen_.empty())
        list->setCurrentItem(list->topLevelItem(std::clamp(current, 0, int(chosen_.size()) - 1)), 0,
                             QItemSelectionModel::NoUpdate);
    list->clearSelection();
    for (int row : marked)
        if (QTreeWidgetItem* item = list->topLevelItem(row))
            item->setSelected(true);
    showKind();
}

// With no current row the index is -1 and the text is emptied. Pictures that are neither text nor
// number are shown as they are written.
void CsvExportWindow::showKind() {
    const int row = form_->ExportFields->indexOfTopLevelItem(form_->ExportFields->currentItem());
    std::string kind;
    if (row >= 0 && row < int(chosen_.size())) {
        const std::string& picture = chosen_[std::size_t(row)].picture;
        kind = CsvEngine::IsText(picture) ? "Alpha-numeric" : CsvEngine::IsNumber(picture) ? "Numeric" : picture;
    }
    form_->PictureKind->setText(QString::fromStdString(kind));
}

// A field already chosen is not added again and keeps its place and picture; it is only marked.
// With A and B chosen, adding A and C gives A, B, C with rows 0 and 2 marked.
void CsvExportWindow::add() {
    const bool wasEmpty = chosen_.empty();
    std::vector<int> marked;
    for (int row : markedRows(form_->AllFields)) {
        const CsvExportField& field = all_[std::size_t(row)];
        auto found = std::find_if(chosen_.begin(), chosen_.end(),
                                  [&](const CsvExportField& f) { return f.label == field.label; });
        if (found == chosen_.end()) {
            chosen_.push_back(field);
            marked.push_back(int(chosen_.size()) - 1);
        } else {
            marked.push_back(int(found - chosen_.begin()));
        }
    }
    const int current = form_->ExportFields->indexOfTopLevelItem(form_->ExportFields->currentItem());
    showExportFields(wasEmpty ? 0 : current, marked);
}

void CsvExportWindow::remove() {
    const std::vector<int> marked = markedRows(form_->ExportFields);
    if (marked.empty())
        return;
    // Erasing from the highest row down keeps the lower row numbers valid. With rows 1 and 3 of
    // five marked, 3 goes first, then 1, and the old row 2 becomes current at 1.
    for (auto row = marked.rbegin(); row != marked.rend(); ++row)
        chosen_.erase(chosen_.begin() + *row);
    showExportFields(marked.front(), {});
}

void CsvExportWindow::shift(int by) {
    const int row = form_->ExportFields->indexOfTopLevelItem(form_->ExportFields->currentItem());
    const int to = row + by;
    // The test of row itself matters: with no current row, -1 moved down by one would give 0 and
    // pass the other two tests.
    if (row < 0 || to < 0 || to >= int(chosen_.size()))
        return;
    std::swap(chosen_[std::size_t(row)], chosen_[std::size_t(to)]);
    showExportFields(to, {to});
}

// Changes the picture of the current row, whatever rows are marked. Without a current row the
// focus goes to the list where the user can go on.
void CsvExportWindow::picture() {
    const int row = form_->ExportFields->indexOfTopLevelItem(form_->ExportFields->currentItem());
    if (row < 0 || row >= int(chosen_.size())) {
        if (chosen_.empty())
            Select(form_->AllFields);
        else
            Select(form_->ExportFields);
        return;
    }
    const std::string answer = AskPicture::Ask(chosen_[std::size_t(row)].picture);
    // A blank answer leaves the picture as it was.
    if (answer.find_first_not_of(' ') != std::string::npos)
        chosen_[std::size_t(row)].picture = answer;
    showKind();
}

// With nothing chosen the window stays open. Otherwise no name is passed to Run, so the save
// dialog asks for one, and the response is set before the window closes.
ui::Level CsvExportWindow::run() {
    if (chosen_.empty()) {
        ui::dialogs().message(NoExportFieldsText, NoExportFieldsTitle, ui::Icon::Exclamation);
        Select(form_->AllFields);
        return ui::Level::Notify;
    }
    CsvExport out(file_, data::ThreadFiles(), ui::dialogs());
    const bool completed = out.Run(chosen_, form_->IncludeHeader->isChecked()) == CsvExport::Outcome::Completed;
    SetResponse(completed ? ui::RequestCompleted : ui::RequestCancelled);
    Close();
    return ui::Level::Benign;
}

// OK returns straight from run, past the base class; the other buttons do their work and then go
// on to the base handling.
ui::Level CsvExportWindow::TakeAccepted() {
    if (Field() == form_->AddButton)
        add();
    else if (Field() == form_->RemoveButton)
        remove();
    else if (Field() == form_->UpButton)
        shift(-1);
    else if (Field() == form_->DownButton)
        shift(1);
    else if (Field() == form_->PictureButton)
        picture();
    else if (Field() == OkControl())
        return run();
    return WindowManager::TakeAccepted();
}

ui::Level CsvExportWindow::TakeNewSelection() {
    if (Field() == form_->ExportFields)
        showKind();
    return WindowManager::TakeNewSelection();
}

} // namespace reports
