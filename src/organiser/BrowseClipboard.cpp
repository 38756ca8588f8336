/*
 * Runs the window that lists stored clipboard entries and lets the user copy, keep, delete, query
 * or run them. Init opens the table, binds the window's values to names the list can use, and sets
 * up fields, orders and buttons. Commands that work on an entry first load the highlighted row
 * into the thread's shared record, which entry() and contents() then read. The query text lives in
 * the window and is applied by the nested Browser to whichever order is current. A timer compares
 * the database's stamp with the last one seen, to show entries captured meanwhile.
 */
#include "organiser/BrowseClipboard.h"

#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "organiser/CheckMarkIcon.h"
#include "organiser/ClipboardFieldList.h"
#include "organiser/ClipboardWords.h"
#include "organiser/ContactWords.h"
#include "organiser/KeepControlsShown.h"
#include "organiser/ShowUserDates.h"
#include "organiser/UpdateClipboard.h"
#include "platform/QtClipboard.h"
#include "print/QueryWizard.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "scripting/TaskRunner.h"
#include "ui/ButtonMenuItems.h"
#include "ui/Dialogs.h"
#include "ui/ListView.h"
#include "ui/ProcedureRegistry.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>

namespace organiser {

namespace {
// Constructed at program start, which ties the window to its procedure name before anything asks
// for it.
ui::ProcedureRegistration registration(BrowseClipboardProcedure, &ui::WindowProcedure<BrowseClipboard>);

constexpr int MinimumWidth = 199;
constexpr int MinimumHeight = 141;
constexpr int ClipboardOrders = 4;
// With a tick every 100 hundredths of a second, the forced reread at every 101st tick comes about
// every 101 seconds.
constexpr int TimerHundredths = 100;
constexpr int TicksPerReread = 101;
constexpr std::string_view QueryFilterName = "6 Query";
constexpr std::string_view KeptFilterName = "1 Kept";
constexpr std::string_view KeptFilter = "CLI:ClipKeep=1";
constexpr int BlankIcon = 1;
constexpr int KeptIcon = 2;
// Runnable texts: blue, and aqua when highlighted (the runtime's colour values, blue in the low byte last).
constexpr std::array<int, 4> RunnableColours = {0xFF0000, -1, 0xFFFF00, -1};
constexpr std::array<int, 4> OwnColours = {-1, -1, -1, -1};

constexpr std::string_view KeptDeleteText =
    "This clipboard record has a \"Save\" indicator.  Are you sure you want to delete it?";
constexpr std::string_view KeptDeleteTitle = "Delete Record";
constexpr std::string_view RunTitle = "Run";
constexpr std::string_view RunProgramText = "Start this program named in the clipboard entry?\r\n\r\n";
constexpr std::string_view RunShortcutText = "Open this file named in the clipboard entry?\r\n\r\n";

// The record buffer belongs to the calling thread and holds whatever was loaded last, so a command
// has to load its row before using it.
data::CLIPBOARD& entry() {
    return data::ThreadFiles().record<data::CLIPBOARD>();
}

// Guards the starter below; hold it while reading or replacing that function.
std::mutex starterLock;

// Links go straight to the desktop, since there is no file to look for. Shortcuts and programs
// must exist first, so the user is told of a missing file rather than of a failed start.
platform::WindowsErrorCode startOnDesktop(const ClipTarget& target) {
    const QString command = QString::fromStdString(target.command);
    if (target.kind == ClipTargetKind::Link)
        return QDesktopServices::openUrl(QUrl(command)) ? platform::kErrorSuccess : platform::kErrorNoAssociation;
    std::error_code error;
    // A file that is simply absent leaves the error clear and answers "file not found". An error
    // is set when the path could not be examined, for example for lack of rights.
    if (!std::filesystem::exists(target.command, error))
        return error ? platform::WindowsErrorFromErrorCode(error) : platform::kErrorFileNotFound;
    if (target.kind == ClipTargetKind::Shortcut)
        return QDesktopServices::openUrl(QUrl::fromLocalFile(command)) ? platform::kErrorSuccess
                                                                       : platform::kErrorNoAssociation;
    // Started as it stands, never through a shell: the path is all that was confirmed.
    if (::access(target.command.c_str(), X_OK) != 0)
        return platform::WindowsErrorFromErrno(errno);
    // Reports only whether the process could be started; the program runs on by itself and its
    // exit code is not seen.
    return QProcess::startDetached(command, {}) ? platform::kErrorSuccess : platform::kErrorBadExeFormat;
}

// A local static is made at first use, so it is ready however early it is asked for. Callers hold
// starterLock, because the reference leads to the shared object itself.
ClipTargetStarter& starter() {
    static ClipTargetStarter current = &startOnDesktop;
    return current;
}

// Removes blanks only, leaving line ends and tabs. The result points into the argument, which must
// outlive it.
std::string_view trimRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

// Answers the starter that was in place, so a caller can put it back later. An empty replacement
// brings back the desktop starter.
ClipTargetStarter SetClipTargetStarter(ClipTargetStarter replacement) {
    std::lock_guard lock(starterLock);
    ClipTargetStarter previous = std::move(starter());
    starter() = replacement ? std::move(replacement) : ClipTargetStarter(&startOnDesktop);
    return previous;
}

// The clipboard browse: the order follows the tab unless a header sort is on, the query comes on top of every
// order, and a row gets its keep icon and, when its text holds something to run, the link colours.
class BrowseClipboard::Browser final : public TabOrderBrowse {
public:
    explicit Browser(BrowseClipboard& window) : TabOrderBrowse(window), window_(window) {}

    int keepField = 0;
    int contentsField = 0;
    std::size_t memo = 0;

protected:
    void ApplyFilter() override {
        // The order must be settled first, because the lookup below goes by the current one.
        ResetSort(false);
        // Compiled when it changes for an order, never per refresh.
        std::string& applied = queries_[CurrentSort()];
        if (applied != window_.queryFilter_ && !SetFilter(window_.queryFilter_, QueryFilterName))
            applied = window_.queryFilter_;
    }

    void SetQueueRecord(ui::ListRow& row) override {
        // Filled before the base class builds the row, because the contents column takes its text
        // from this bound value.
        window_.contents_ = File().memo(memo);
        BrowseClass::SetQueueRecord(row);
        if (const ui::ListColumn* column = Format().columnOf(keepField))
            row.setIcon(*column, entry().ClipKeep ? KeptIcon : BlankIcon);
        // Both outcomes set the colours, so a row filled again after its text changed doesn't keep
        // the link colours.
        if (const ui::ListColumn* column = Format().columnOf(contentsField))
            row.setColours(*column, ClipTextLooksRunnable(window_.contents_) ? RunnableColours : OwnColours);
    }

private:
    BrowseClipboard& window_;
    std::map<int, std::string> queries_;
};

BrowseClipboard::BrowseClipboard()
    : ListWindow(std::string(BrowseClipboardProcedure), ClipboardOrders), browse_(std::make_unique<Browser>(*this)),
      xplore_(std::make_unique<lists::ButtonListEnhancement>([this] { return popupItems(); })),
      queryBuilder_(std::make_unique<print::QueryBuilder>(ClipboardFieldList())) {}

BrowseClipboard::~BrowseClipboard() = default;

// The order of steps matters: the table is open before the list is attached, and names are bound
// before the fields and the range that use them. A Fatal answer ends the set-up at that point.
ui::Level BrowseClipboard::Init() {
    if (ui::Level level = StartList(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::CLIPBOARD>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    FilesOpened();
    auto& file = dynamic_cast<runtime::SqliteFile&>(files.File<data::CLIPBOARD>());
    const int memo = file.declaration().memoIndex(data::CLIPBOARD::ClipContentsMemo.name);
    // A negative index means the table declares no such memo. It has to be caught before the cast,
    // which would make it a huge index.
    if (memo < 0)
        return ui::Level::Fatal;
    browse_->memo = std::size_t(memo);

    Open(form_);
    FollowTabs(form_.Sheet, form_.List, xplore_.get());
    SetMinimumSize(MinimumWidth, MinimumHeight);
    KeepControlsShown(Window());

    if (!ShowUserDates(*form_.List))
        return ui::Level::Fatal;

    browse_->Init(file, *form_.List, form_.List);
    browse_->KeepFirstRowsInView(); // entries captured meanwhile come in at the top
    // From here on the list reads these members by name, so they must live as long as the browse.
    browse_->Bindings().bind("ClipKeepIcon", &keepIcon_);
    browse_->Bindings().bind("LOC:Contents", &contents_);
    browse_->Bindings().bind("Kept:ClipKeep", &keptValue_);
    if (!form_.List->Attach(*this, *browse_))
        return ui::Level::Fatal;

    xplore_->Init(*this, *browse_, *form_.List, lists::SortMark::Underline);
    // This field has to be added first: TakeAccepted takes column 0 for the keep column. The
    // numbers answered here and below are what SetQueueRecord uses to find the two columns.
    browse_->keepField = xplore_->AddField({"ClipKeepIcon", "Keep this clipboard record", false});
    browse_->contentsField = xplore_->AddField({"LOC:Contents", "Contents", false});
    xplore_->AddField({"CLI:Category", "Category", true, ui::LocatorKind::Step});
    xplore_->AddField({"CLI:ClipDate", "Date", true, ui::LocatorKind::Step});
    for (const char* hidden : {"CLI:ClipHashKey", "CLI:Abbreviation", "CLI:ClipTime"})
        xplore_->AddField({hidden, hidden, false});

    using C = data::CLIPBOARD;
    // The four orders stand in the order of the tabs and match ClipboardOrders: date, hash,
    // category, kept. Locator, range and filter calls come straight after the order they concern,
    // so moving one would attach it elsewhere.
    browse_->AddSortOrder(C::KeyClipDate, ui::StepKind::Long);
    browse_->AddLocator(ui::LocatorKind::Step);
    browse_->AddSortOrder(C::KeyClipHash, ui::StepKind::String);
    browse_->AddLocator(ui::LocatorKind::Step);
    browse_->AddSortOrder(C::KeyCategory, ui::StepKind::String);
    browse_->AddLocator(ui::LocatorKind::Step);
    browse_->AddSortOrder(C::KeyClipKeep, ui::StepKind::Long);
    // The kept entries are a range of the key, so the list never reads past the many entries not kept.
    browse_->AddRange("CLI:ClipKeep", "Kept:ClipKeep");
    browse_->AddLocator(ui::LocatorKind::Step);
    browse_->SetFilter(KeptFilter, KeptFilterName);
    // Comes after the four tab orders, so the header sorts don't shift their numbers.
    xplore_->AddAllColumnSortOrders();
    for (int icon : {BlankIcon, KeptIcon})
        form_.List->SetIcon(icon, CheckMarkIcon(icon == KeptIcon));

    browse_->SetAskProcedure(UpdateClipboardNumber);
    browse_->SetUpdateControls(form_.NewButton, form_.EditButton, form_.DeleteButton);
    browse_->SetViewControl(form_.ViewButton);
    SetCancelControl(form_.CloseButton);
    SetTimer(TimerHundredths);
    Select(form_.List);
    enableCommands();
    entriesChanged(); // what the list has read
    return ui::Level::Benign;
}

void BrowseClipboard::CloseFiles() {
    data::ThreadFiles().Relate<data::CLIPBOARD>().Close();
}

lists::XploreClass& BrowseClipboard::ListEnhancement() {
    return *xplore_;
}

std::vector<ui::MenuItem> BrowseClipboard::popupItems() const {
    return ui::ButtonMenuItems({form_.NewButton, form_.EditButton, form_.DeleteButton, nullptr, form_.QueryButton,
                                form_.ResetButton, nullptr, form_.CopyButton});
}

// Remembers the new stamp as it compares, so one change is reported once. Asking has a side
// effect, and a caller that ignores the answer marks the present state as seen. Without a
// connection nothing counts as changed.
bool BrowseClipboard::entriesChanged() {
    runtime::SqliteConnection* connection =
        dynamic_cast<runtime::SqliteFile&>(data::ThreadFiles().File<data::CLIPBOARD>()).connection();
    if (!connection)
        return false;
    const runtime::SqliteConnection::Stamp now = connection->stamp();
    const bool changed = now != seen_;
    seen_ = now;
    return changed;
}

// The list calls this with the number given to SetAskProcedure; any other number is answered as
// cancelled.
int BrowseClipboard::Run(int number, int request) {
    if (number != UpdateClipboardNumber)
        return ui::RequestCancelled;
    return ui::CallForm<UpdateClipboard>(request);
}

// The count is tested first, so an empty list never asks for a record. On true the shared record
// and its memo are those of the highlighted row.
bool BrowseClipboard::loadHighlighted() {
    return browse_->Records() > 0 && browse_->UpdateViewRecord() == runtime::ErrorCode::NoError;
}

// Reads the memo afresh from the loaded record. The contents_ member holds the text of the row
// filled last, which need not be the highlighted one.
std::string BrowseClipboard::contents() const {
    return data::ThreadFiles().File<data::CLIPBOARD>().memo(browse_->memo);
}

void BrowseClipboard::copyToClipboard() {
    if (!loadHighlighted() || !platform::QtClipboard::available())
        return;
    platform::QtClipboard().setText(trimRight(contents()));
}

// Only an entry marked as kept brings the extra question, with No as the default button. The
// deletion itself goes through the list's own Ask.
void BrowseClipboard::remove() {
    if (!loadHighlighted())
        return;
    if (entry().ClipKeep != 0 &&
        ui::dialogs().message(KeptDeleteText, KeptDeleteTitle, ui::Icon::Question, ui::button::Yes | ui::button::No,
                              ui::button::No) != ui::button::Yes)
        return;
    browse_->Ask(ui::DeleteRecord);
}

void BrowseClipboard::toggleKeep() {
    if (!loadHighlighted())
        return;
    entry().ClipKeep = entry().ClipKeep ? 0 : 1;
    data::ThreadFiles().Access<data::CLIPBOARD>().Update();
    // The change can move the entry into or out of the kept tab, so the list is read again rather
    // than one row redrawn.
    browse_->ResetFromFile();
}

void BrowseClipboard::runTargets() {
    if (!loadHighlighted())
        return;
    for (const ClipTarget& target : ClipRunTargets(contents())) {
        // Links open without a question; programs and files are confirmed one by one. Answering No
        // skips that target and goes on with the next.
        if (target.kind != ClipTargetKind::Link) {
            const std::string_view ask = target.kind == ClipTargetKind::Program ? RunProgramText : RunShortcutText;
            if (ui::dialogs().message(std::string(ask) + target.command, RunTitle, ui::Icon::Question,
                                      ui::button::Yes | ui::button::No, ui::button::No) != ui::button::Yes)
                continue;
        }
        ClipTargetStarter start;
        {
            // The function is copied under the lock and called after its release, so a slow start
            // doesn't hold up SetClipTargetStarter.
            std::lock_guard lock(starterLock);
            start = starter();
        }
        // Told as the scheduler tells a program it could not start, and logged so.
        if (const platform::WindowsErrorCode failed = start(target); failed != platform::kErrorSuccess) {
            const auto code = static_cast<std::int32_t>(failed);
            // The log is optional; the user is told of the failure either way.
            if (engine::EventLogSink* log = engine::programServices().log)
                engine::LogStartFailure(*log, target.command, code);
            const engine::StartFailure told = engine::CouldNotStart(target.command, code);
            ui::dialogs().message(told.text, told.caption, ui::Icon::Exclamation);
        }
    }
    Select(form_.List);
}

void BrowseClipboard::query() {
    // The wizard works on a copy, so leaving it without accepting keeps the current query.
    std::string filter = queryFilter_;
    if (print::RunQueryWizard(*queryBuilder_, browse_->Bindings(), filter)) {
        queryFilter_ = filter;
        browse_->ResetFromFile();
    }
}

// With the text empty, each order that still carries the old query differs from it, and drops its
// filter the next time it is shown.
void BrowseClipboard::resetQuery() {
    queryFilter_.clear();
    browse_->ResetFromFile();
}

// Run after Init and after events, because the row count and the query can change through any of
// them.
void BrowseClipboard::enableCommands() {
    const bool rows = browse_->Records() > 0;
    for (QWidget* command : {form_.CopyButton, form_.ToggleButton, form_.RunButton})
        command->setEnabled(rows);
    form_.ResetButton->setEnabled(!queryFilter_.empty());
}

// The timer test joins its two conditions with a single "|" on purpose: both sides must run on
// each tick. With "||" a change in the table would skip the tick count and put off the regular
// reread.
ui::Level BrowseClipboard::TakeEvent() {
    // Entries captured meanwhile show at the next second; the list also reads them all again now and then.
    if (Event() == ui::event::Timer && (entriesChanged() | (++ticks_ % TicksPerReread == 0)))
        browse_->ResetFromFile();
    const ui::Level level = ListWindow::TakeEvent();
    // Handling the event can close the window, so its controls are touched only if it is still
    // there.
    if (Window())
        enableCommands();
    return level;
}

ui::Level BrowseClipboard::TakeAccepted() {
    QObject* control = Field();
    if (control == form_.List) {
        // Enter or a double click: on the keep column it toggles, elsewhere the text goes to the clipboard.
        if (form_.List->currentIndex().column() == 0)
            toggleKeep();
        else
            copyToClipboard();
        return ui::Level::Notify;
    }
    // Handled here and ended with Notify, so the question about kept entries comes before the
    // deletion and the base class doesn't act on the button as well.
    if (control == form_.DeleteButton) {
        remove();
        return ui::Level::Notify;
    }
    // These commands go on to the base class afterwards, which also sees the controls not named
    // here.
    if (control == form_.CopyButton)
        copyToClipboard();
    else if (control == form_.ToggleButton)
        toggleKeep();
    else if (control == form_.RunButton)
        runTargets();
    else if (control == form_.QueryButton)
        query();
    else if (control == form_.ResetButton)
        resetQuery();
    return ListWindow::TakeAccepted();
}

} // namespace organiser
