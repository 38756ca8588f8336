/*
 * Runs the options window over two sets of values. Most controls are bound straight to the
 * program's globals, while a few go through SetupOptions, which holds them in the form the window
 * shows until Save. Init loads those options before the controls are bound to them, and
 * TakeAccepted handles the buttons and keeps dependent controls enabled or disabled. An accepted
 * window ends in TakeCompleted, which stores the options; Cancel reloads them. The procedure
 * registered here also lets the window run without the main frame, with a store of its own.
 */
#include "reports/Setup.h"

#include "common/OpenDataFile.h"
#include "desktop/ColourTabClass.h"
#include "runtime/DriverFactory.h"
#include "ui/Dialogs.h"
#include "ui/ProcedureRegistry.h"
#include "ui_Setup.h"

#include "runtime/FixedText.h"
#include "runtime/SystemClock.h"

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QTabBar>

#include <algorithm>

#include <filesystem>

namespace reports {

namespace {

// The window's designed size in dialog units, which is also its least.
constexpr int MinimumWidthUnits = 305;
constexpr int MinimumHeightUnits = 167;

// A check box over a flag that is stored inverted ("1 - value"), shown as the user thinks of it.
ui::Field FlagField(bool& value) {
    // Empty text and "0" turn the flag off and any other text turns it on, so "1" and "2" both
    // give true. The lambdas hold a reference, so the bool must outlive the binding.
    return ui::Field{[&value] { return std::string(value ? "1" : "0"); },
                     [&value](std::string_view text) { value = !text.empty() && text != "0"; }, true};
}

// A configuration lent by the frame is the sign that the frame is running, and then Setup takes
// the program's services by default.
ui::ProcedureRegistration registration(SetupProcedure, [] {
    engine::ProgramServices& lent = engine::programServices();
    if (lent.configuration) {
        ui::CallProcedure<Setup>();
        return;
    }
    // Without the frame: the data folder's store, with nothing to reload or keep beside it.
    std::error_code error;
    // The error code form does not throw; if the folder cannot be read, the path is empty and file
    // names become relative.
    const std::filesystem::path folder = std::filesystem::current_path(error);
    // The program makes the file when it starts; so does the window in its place.
    data::CONFIGURATION record{};
    // The file works on the record's memory, so the record is declared first and is destroyed
    // after it.
    const std::unique_ptr<runtime::DataFile> file = runtime::makeDataFile(data::CONFIGURATION::Declaration, &record);
    file->setName((folder / std::string(data::CONFIGURATION::Declaration.physicalName)).string());
    // A file that cannot be opened ends the procedure here, with no window shown.
    if (!engine::OpenDataFile(*file))
        return;
    // Closed before the store is made, since the file was opened only to make sure that it exists.
    file->close();
    engine::ConfigurationStore store(folder, ui::dialogs(), folder, engine::SystemIniPath());
    // Only the store is filled in. Setup therefore tests each optional hook before calling it.
    // Both objects are locals that the window uses by reference, so they must last until the call
    // returns.
    engine::ProgramServices own;
    own.configuration = &store;
    ui::CallProcedure<Setup>(own);
});

} // namespace

// services.configuration must be set before Init runs, because it is dereferenced there without a
// test.
Setup::Setup(engine::ProgramServices& services, data::QvGlobals& globals)
    : WindowManager(std::string(SetupProcedure)), services_(services), g_(globals) {}

Setup::~Setup() = default;

ui::Level Setup::Init() {
    // Asked before anything is built: a refused password returns Fatal with no form made and no
    // option read.
    if (services_.passwordValidation && !services_.passwordValidation())
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    if (services_.inactiveStart)
        ui::dialogs().message(InactiveWarning, InactiveWarningTitle, ui::Icon::Exclamation);
    // Made before the form's controls are bound, because bindControls and showLockEntries
    // dereference options_.
    options_ = std::make_unique<SetupOptions>(g_, *services_.configuration);
    options_->Open(services_.ownOptions ? services_.ownOptions() : engine::OwnOptions{});
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;

    form_ = std::make_unique<Ui::Setup>();
    Open(*form_);
    desktop::ColourTabClass::ColourWindow(*Window());
    SetOkControl(form_->OkButton);
    // The e-mail tab shows what the mail account fills into empty settings.
    if (services_.loadEmailSettings)
        services_.loadEmailSettings();
    // The list is filled before the binding, since clear() on a combo box that already showed the
    // bound name would disturb it. The two show calls come last, as they read the loaded options.
    fillDateFormats();
    bindControls();
    showLockEntries();
    showLogExitCodes();
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    // Every tab stays in sight, whatever the font makes of the designed size.
    const int tabs = form_->Sheet->tabBar()->sizeHint().width() + 2 * form_->MainLayout->contentsMargins().left() +
                     2 * form_->Sheet->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // Taking the larger width means the tabs can widen the window's minimum but not reduce it:
    // with a minimum of 600 pixels, tabs needing 560 leave 600, and tabs needing 640 raise it to
    // 640. SetMinimumSize has to run first to supply the width compared here.
    Window()->setMinimumWidth(std::max(Window()->minimumWidth(), tabs));
    Window()->activateWindow();
    return ui::Level::Benign;
}

void Setup::fillDateFormats() {
    QComboBox* combo = form_->DateFormat;
    combo->clear();
    // Formats not marked as offered are left out of the list.
    for (const DateFormatName& format : DateFormatNames())
        if (format.offered)
            combo->addItem(QString::fromUtf8(format.name.data(), qsizetype(format.name.size())));
    // Qt gives a line edit only for an editable combo box and null otherwise, so the form must
    // keep this one editable.
    combo->lineEdit()->setMaxLength(20);
}

// Fields on g_ change the running program's values directly; fields on o change the options
// object, whose contents reach the store through Save. A new control needs a row here, and a value
// in one of the two places that lives as long as the window.
void Setup::bindControls() {
    SetupOptions& o = *options_;
    const std::pair<QWidget*, ui::Field> bindings[] = {
        {form_->StartUpSchedule, ui::NumberField(g_.StartUpSchedule)},
        {form_->FullSchedule, ui::NumberField(g_.FullSchedule)},
        {form_->ActiveOnly, ui::NumberField(g_.GLO.ActiveOnly)},
        {form_->StartUpTodo, ui::NumberField(g_.StartUpTodo)},
        {form_->StartupContacts, ui::NumberField(g_.StartupContacts)},
        {form_->StartupClipboardSaver, ui::NumberField(g_.StartupClipboardSaver)},
        {form_->StartUpMinimized, ui::NumberField(g_.StartUpMinimized)},
        {form_->DateFormat, ui::TextField(o.DateFormatName)},
        {form_->NoTray, ui::NumberField(g_.NoTray)},
        {form_->MaximizeOnRun, ui::NumberField(g_.MaximizeOnRun)},
        {form_->MinimizeOnCloseRequest, ui::NumberField(g_.MinimizeOnCloseRequest)},
        {form_->AltFmt, FlagField(o.AltFmt)},
        {form_->SkipIfDaysPassed, ui::NumberField(g_.SkipIfDaysPassed)},
        {form_->UseExternalMessage, ui::NumberField(g_.UseExternalMessage)},
        {form_->UseModalMessage, ui::NumberField(g_.UseModalMessage)},
        {form_->RepeatAlarmInterval, ui::NumberField(g_.RepeatAlarmInterval)},
        {form_->MaxAlarmTime, ui::NumberField(g_.MaxAlarmTime)},
        {form_->SnoozeInterval, ui::NumberField(g_.SnoozeInterval)},
        {form_->HistoryExpires, ui::NumberField(g_.HistoryExpires)},
        {form_->RemoveUncompleted, ui::NumberField(g_.RemoveUncompleted)},
        {form_->UseLog, ui::NumberField(g_.GLO.UseLog)},
        {form_->LogExitCodes, ui::NumberField(g_.GLO.LogExitCodes)},
        {form_->ScriptingDelay, ui::NumberField(o.ScriptingDelay)},
        {form_->BurstSize, ui::NumberField(o.BurstSize)},
        {form_->SaveScripts, ui::NumberField(g_.SaveScripts)},
        {form_->TranslateFilenames, ui::NumberField(g_.TranslateFilenames)},
        {form_->ExcludeHiddenWindows, ui::NumberField(g_.GLO.ExcludeHiddenWindows)},
        {form_->NewProc16, ui::NumberField(g_.NewProc16)},
        {form_->MonitorClipboard, ui::NumberField(g_.MonitorClipboard)},
        {form_->MaxClipboardEntries, ui::NumberField(g_.MaxClipboardEntries)},
        {form_->UseExternalClipboardManager, ui::NumberField(g_.GLO.UseExternalClipboardManager)},
        {form_->CMOnTop, ui::NumberField(g_.GLO.CMOnTop)},
        {form_->SenderName, ui::TextField(g_.Email.SenderName)},
        {form_->Sender, ui::TextField(g_.Email.Sender)},
        {form_->Host, ui::TextField(g_.Email.Host)},
        {form_->NewsSender, ui::TextField(g_.News.Sender)},
        {form_->NewsHost, ui::TextField(g_.News.Host)},
        {form_->SysLock, FlagField(o.SysLock)},
        {form_->Password, ui::TextField(o.Password)},
        {form_->Confirmation, ui::TextField(o.Confirmation)},
        {form_->SchedulerActive, ui::NumberField(g_.StartUpActive)},
    };
    for (const auto& [control, field] : bindings)
        Bind(control, field);
}

// Reads the bound flag and not the check box, so the binding must have taken the new state before
// this is called.
void Setup::showLockEntries() {
    form_->Password->setEnabled(options_->SysLock);
    form_->Confirmation->setEnabled(options_->SysLock);
}

// Any value other than zero counts as logging, so the exit code box is open for each such setting.
void Setup::showLogExitCodes() {
    form_->LogExitCodes->setEnabled(g_.GLO.UseLog != 0);
}

// Except for Cancel, the branches only add to the usual handling and then go on to the base class.
ui::Level Setup::TakeAccepted() {
    QObject* control = Field();
    if (control == form_->SysLock) {
        showLockEntries();
    } else if (control == form_->UseLog) {
        showLogExitCodes();
        Reset();
    } else if (control == form_->SkipInfoButton) {
        Update();
        ui::dialogs().message(SkipInfo, SkipInfoTitle, ui::Icon::Information);
    } else if (control == form_->TranslateInfoButton) {
        Update();
        ui::dialogs().message(TranslateInfo, TranslateInfoTitle, ui::Icon::Information);
    } else if (control == form_->TestSettingsButton) {
        // Brings the entries into the globals first, so the test uses the addresses as now typed
        // and not those last stored.
        Update();
        testSettings();
    } else if (control == form_->CancelButton) {
        // The order matters: Update moves the last edits into the globals and the reload then
        // overwrites them. The other way round, the edits would land on top of the reloaded
        // values.
        Update();
        if (services_.loadSettings)
            services_.loadSettings();
        SetResponse(ui::RequestCancelled);
        Close();
        return ui::Level::Benign;
    }
    return WindowManager::TakeAccepted();
}

// Sends with the current e-mail settings without storing them. Sender and host must both be filled
// in, or the user is told and nothing is sent.
void Setup::testSettings() {
    if (runtime::text(g_.Email.Sender).empty() || runtime::text(g_.Email.Host).empty()) {
        ui::dialogs().message(TestSettingsMissing, TestSettingsMissingTitle, ui::Icon::Hand);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string error;
    const int result = SendTestMessage(g_, engine::SendMail, error);
    // Restored before either message is shown, so the user does not answer it under a wait cursor.
    // Qt stacks override cursors, so each set needs its own restore.
    QApplication::restoreOverrideCursor();
    // Zero means sent; for any other result the text left in error is shown with the message.
    if (result != 0)
        ui::dialogs().message(std::string(TestNotSent) + "\r\n\r\nError:  " + error, TestNotSentTitle,
                              ui::Icon::Exclamation);
    else
        ui::dialogs().message(TestSent, TestSentTitle, ui::Icon::Information);
}

// The passwords are compared before anything is stored. If they differ, the window stays open at
// the password entry and Notify is returned without a response being set.
ui::Level Setup::TakeCompleted() {
    if (!options_->PasswordsAgree()) {
        ui::dialogs().message(PasswordsDiffer, PasswordsDifferTitle, ui::Icon::Hand);
        Select(form_->Password);
        return ui::Level::Notify;
    }
    std::error_code error;
    const bool formatChanged =
        options_->Save(std::filesystem::current_path(error), runtime::SystemClock::instance().now());
    // Handed over after Save, so the caller's copy is replaced only once the options have been
    // through the store.
    if (services_.keepOwnOptions)
        services_.keepOwnOptions(options_->Own());
    if (formatChanged)
        ui::dialogs().message(DateFormatChanged, DateFormatChangedTitle, ui::Icon::Information);
    SetResponse(ui::RequestCompleted);
    Close();
    return ui::Level::Benign;
}

} // namespace reports
