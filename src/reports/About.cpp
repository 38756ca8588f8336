/*
 * Shows a window with the product's name, version, build and logo, and a button for help when the
 * program offers it. Init creates the form and fills it once; TakeAccepted then reacts to the help
 * button and leaves the rest to the window manager. Init and Kill also set and clear the procedure
 * name that the library's errors carry.
 */
#include "reports/About.h"

#include "common/ProgramServices.h"
#include "data/QvFiles.h"
#include "data/QvGlobals.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "ui/ProcedureRegistry.h"
#include "ui_About.h"

#include <QPixmap>

namespace reports {

namespace {

constexpr int MinimumWidthUnits = 279;
constexpr int MinimumHeightUnits = 151;

// Constructed during static initialisation, which ties the procedure's name to the function that
// runs this window.
ui::ProcedureRegistration registration(AboutProcedure, &ui::WindowProcedure<About>);

} // namespace

std::string VersionLine() {
    const data::QvGlobals& g = data::globals();
    return std::string(runtime::text(g.ProductName)) + " Version " + std::string(runtime::text(g.VersionNumber));
}

About::About() : WindowManager(std::string(AboutProcedure)) {}

About::~About() = default;

ui::Level About::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    data::QvFiles::library().Errors().SetProcedureName(ProcedureName());
    // The form exists only from here on, after the base Init has succeeded.
    form_ = std::make_unique<Ui::About>();
    KeepNoPlace();
    Open(*form_);
    // The help service is a function that may be unset; the button is then disabled.
    form_->HelpButton->setEnabled(bool(engine::programServices().help));
    SetCancelControl(form_->CloseButton);
    form_->Logo->setPixmap(QPixmap(QString::fromUtf8(LogoResource.data(), qsizetype(LogoResource.size()))));
    form_->VersionText->setText(QString::fromStdString(VersionLine()));
    form_->BuildText->setText(QStringLiteral("Build %1").arg(BuildNumber));
    form_->BuildDate->setText(
        QString::fromStdString(runtime::Picture::parse(BuildDatePicture).format(double(BuildDate))));
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    return ui::Level::Benign;
}

ui::Level About::TakeAccepted() {
    // Tested again before the call, because calling an empty function would throw.
    if (Field() == form_->HelpButton && engine::programServices().help)
        engine::programServices().help();
    return WindowManager::TakeAccepted();
}

ui::Level About::Kill() {
    // Undoes the name set in Init, so that later errors are not put down to this window.
    data::QvFiles::library().Errors().SetProcedureName({});
    return WindowManager::Kill();
}

} // namespace reports
