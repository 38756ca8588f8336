/*
 * Takes a single-record form through its start. StartForm settles the request, PrimeForm readies
 * the buffer, InitRequired attaches the check of required fields, and ShowForm finishes the
 * window. ShowForm needs an open window and bound fields, because it sets the title and size and
 * then displays the values.
 */
#include "organiser/RecordForm.h"

#include "organiser/ContactWords.h"
#include "organiser/KeepControlsShown.h"

namespace organiser {

RecordForm::RecordForm(std::string procedure, Titles titles) : FileWindow(std::move(procedure)), titles_(titles) {}
RecordForm::~RecordForm() = default;

ui::Level RecordForm::StartForm() {
    // Has to be settled before Init, which starts the window with the global request.
    if (ui::GlobalRequest() == 0)
        ui::GlobalRequest() = ui::InsertRecord;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    return ui::Level::Benign;
}

ui::Level RecordForm::PrimeForm(runtime::RelationManager& relation) {
    primary_ = std::make_unique<ui::RelationPrimaryFile>(relation);
    // The window gets a plain pointer; primary_ keeps the object alive as long as the form.
    SetPrimary(primary_.get());
    // Whatever goes wrong in priming comes back as Fatal, so callers meet just two outcomes.
    return PrimeUpdate() == ui::Level::Benign ? ui::Level::Benign : ui::Level::Fatal;
}

void RecordForm::InitRequired() {
    required_.Init(*this, std::string(desktop::ReqFldTitle), std::string(desktop::ReqFldTemplate));
}

void RecordForm::ShowForm(std::vector<QWidget*> history, int minimumWidth, int minimumHeight, QWidget* first) {
    const std::string_view title = Request() == ui::InsertRecord ? titles_.insert : titles_.change;
    Window()->setWindowTitle(QString::fromUtf8(title.data(), qsizetype(title.size())));
    colourTabs_.Init(*Window(), desktop::ColourTabClass::NoColour, desktop::ColourTabClass::NoColour, false, false,
                     true, desktop::ColourTabClass::NoColour, desktop::ColourTabClass::Grey);
    colourTabs_.ColourTabs();
    SetHistory(HistoryKey, std::move(history));
    SaveHistory();
    SetMinimumSize(minimumWidth, minimumHeight);
    KeepControlsShown(Window());
    Display();
    Select(first);
}

ui::Level RecordForm::Kill() {
    colourTabs_.Kill();
    required_.Kill();
    return FileWindow::Kill();
}

} // namespace organiser
