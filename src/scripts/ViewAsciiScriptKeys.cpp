/*
 * Shows the key code file in a fixed-width font and lets it be printed or searched. Init reads the
 * whole file before it creates the form and keeps it twice: as one text for the text box and as
 * separate lines for the printer. When the file cannot be opened, Init ends with form_ still null,
 * which Kill has to allow for.
 */
#include "scripts/ViewAsciiScriptKeys.h"

#include "common/LineEnds.h"
#include "data/QvFiles.h"
#include "data/ThreadFiles.h"
#include "print/PrintTextLines.h"
#include "runtime/FileNames.h"
#include "scripts/ScriptTextSearchAndReplace.h"
#include "ui/ProcedureRegistry.h"
#include "ui_ViewAsciiScriptKeys.h"

#include <QFontDatabase>

#include <fstream>
#include <sstream>

namespace scripts {

namespace {

constexpr std::string_view ErrorProcedureName = "ViewAscii:ScriptKeys";
constexpr int MinimumWidthUnits = 200;
constexpr int MinimumHeightUnits = 150;

ui::ProcedureRegistration registration(ViewAsciiScriptKeysProcedure,
                                       [] { ui::CallProcedure<ViewAsciiScriptKeys>(KeyCodesPath()); });

} // namespace

std::filesystem::path KeyCodesPath() {
    std::filesystem::path folder = data::QvFiles::library().Upgrade().UpgradePath();
    if (folder.empty()) {
        // With an error_code, current_path returns an empty path on failure instead of throwing.
        std::error_code error;
        folder = std::filesystem::current_path(error);
    }
    return runtime::resolveNoCase(folder, KeyCodesFile);
}

ViewAsciiScriptKeys::ViewAsciiScriptKeys(std::filesystem::path file)
    : WindowManager(std::string(ViewAsciiScriptKeysProcedure)), file_(std::move(file)) {}

ViewAsciiScriptKeys::~ViewAsciiScriptKeys() = default;

ui::Level ViewAsciiScriptKeys::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    // Binary mode leaves the line ends as they are in the file until LfLineEnds handles them.
    std::ifstream in(file_, std::ios::binary);
    if (!in)
        return ui::Level::Fatal;
    std::ostringstream whole;
    // An empty file sets the fail bit of the output stream here, but str() still gives an empty
    // text.
    whole << in.rdbuf();
    std::string text = engine::LfLineEnds(whole.str());
    std::replace(text.begin(), text.end(), '\0', ' ');
    std::istringstream split(text);
    // A final line end adds no empty line: "a\nb\n" gives the two lines "a" and "b".
    for (std::string line; std::getline(split, line);)
        lines_.push_back(line);

    data::ThreadFiles().errors().SetProcedureName(std::string(ErrorProcedureName));
    form_ = std::make_unique<Ui::ViewAsciiScriptKeys>();
    Open(*form_);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    form_->KeysText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    form_->KeysText->setPlainText(QString::fromStdString(text));
    SetCancelControl(form_->CloseButton);
    return ui::Level::Benign;
}

ui::Level ViewAsciiScriptKeys::Kill() {
    // The error procedure name is set just before the form is created, so without a form there is
    // no name of this window to clear.
    if (form_)
        data::ThreadFiles().errors().SetProcedureName({});
    return WindowManager::Kill();
}

ui::Level ViewAsciiScriptKeys::TakeAccepted() {
    QObject* control = Field();
    if (control == form_->PrintButton) {
        print::PrintTextLines(file_.filename().string(), lines_.size(),
                              [this](std::size_t line) { return lines_[line]; });
    } else if (control == form_->SearchButton) {
        ui::CallProcedure<ScriptTextSearchAndReplace>(*form_->KeysText, true);
    } else {
        return WindowManager::TakeAccepted();
    }
    return ui::Level::Benign;
}

} // namespace scripts
