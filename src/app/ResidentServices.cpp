/*
 * Turns calls from the scheduler's logic into work on dialogs, logical-thread events, the window
 * service and the data files. Many methods forward one call and convert its types. Those that need
 * the main frame ask Main::Running() each time, so without a frame they do nothing or give 0. The
 * CONTACT and MESSAGES methods open the file, put the id in its record buffer, fetch by key, use
 * the row there and close the file again.
 */
#include "app/ResidentServices.h"

#include "app/Main.h"
#include "mail/LogicalThreadExchange.h"
#include "runtime/FixedText.h"
#include "schedule/TickServices.h"
#include "ui/Dialogs.h"
#include "ui/Events.h"
#include "ui/LogicalThreads.h"

#include <QApplication>
#include <QCursor>
#include <QMetaObject>
#include <QWidget>

#include <atomic>
#include <iostream>
#include <memory>

namespace engine {

namespace {

// Copies the window service's entries in their order, so the caller's list stays as it was when
// the service lists again.
std::vector<WindowListEntry> listed(const std::vector<platform::WindowEntry>& windows) {
    std::vector<WindowListEntry> entries;
    entries.reserve(windows.size());
    for (const platform::WindowEntry& window : windows)
        entries.push_back({window.id, window.className, window.text});
    return entries;
}

} // namespace

void DialogMessageSink::show(std::string_view text, std::string_view title) {
    ui::dialogs().message(text, title, ui::Icon::Exclamation, ui::button::Ok);
}

void DialogNoticeSink::show(std::string_view text, std::string_view title) {
    std::cerr << "velmora: " << title << ": " << text << '\n'; // also for a desktop that shows no windows
    ui::dialogs().notify(text, title, ui::Icon::Exclamation);
}

void LogicalThreadPoster::post(std::int32_t thread, int event) {
    ui::LogicalThreads::instance().post(event, thread);
}

void FrameTaskRunnerHost::showMessage(std::string_view text, std::string_view caption) {
    DialogMessageSink().show(text, caption);
}

// Closes nothing itself: it posts CloseDown and then CloseWindow to the frame's thread, which acts
// on them when it handles its events.
void FrameTaskRunnerHost::postCloseDown() {
    const int frame = data::globals().GLO.MainThread;
    ui::LogicalThreads::instance().post(ui::event::CloseDown, frame);
    ui::LogicalThreads::instance().post(ui::event::CloseWindow, frame);
}

// Qt stacks override cursors, so each call with true needs one with false. With no application
// object, or one without a GUI, the cast gives null and nothing is done.
void FrameTaskRunnerHost::setBusyCursor(bool busy) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

// The task is a local row, zeroed apart from its description, so the display finds no other task
// setting in it.
void FrameScriptHost::DisplayTaskMessage(const ScriptMessage& message) {
    data::SCHEDULE task{};
    runtime::setText(task.Description, message.Description);
    display_.DisplayTaskMessage(task, message.Message);
}

// Splits the labels at each bar: "Yes|No" gives "Yes", then drops 4 characters and gives "No".
// Empty labels are kept, so "Yes||No" makes three and an empty string makes one.
int FrameScriptHost::AskWithButtons(std::string_view text, std::string_view caption, std::string_view buttons) {
    std::vector<std::string> labels;
    for (std::string_view rest = buttons;;) {
        const std::size_t bar = rest.find('|');
        labels.emplace_back(rest.substr(0, bar));
        // Tested after the label is added, because the last label has no bar behind it.
        if (bar == std::string_view::npos)
            break;
        rest.remove_prefix(bar + 1);
    }
    return ui::dialogs().choose(text, caption, ui::Icon::Exclamation, std::move(labels));
}

// Qt's winId() creates the native window if there is none yet, so asking for the id can have that
// effect.
ScriptWindowId FrameScriptHost::FrameWindow() {
    Main* frame = Main::Running();
    return frame && frame->Window() ? ScriptWindowId(frame->Window()->winId()) : 0;
}

void FrameScriptHost::ChangeIcon(std::string_view icon) {
    if (Main* frame = Main::Running())
        frame->Tray().ChangeIcon(icon);
}

std::string DesktopVariableEnvironment::ClipboardText() {
    return clipboard_.text();
}

void DesktopVariableEnvironment::SetClipboardText(std::string_view text) {
    clipboard_.setText(text);
}

// Gives the title of the foreground window, not the text of a control in it; with no foreground
// window it is empty.
std::string DesktopVariableEnvironment::FocusText() {
    const platform::WindowId focused = windows_.foreground();
    return focused ? windows_.windowTitle(focused) : std::string();
}

// Borrows the CONTACT record buffer for the lookup and puts its content back, so a caller in the
// middle of a contact does not lose it. On false, row is unchanged.
bool DesktopVariableEnvironment::FetchContact(std::int32_t clientId, data::CONTACT& row) {
    runtime::DataFile& file = files_.File<data::CONTACT>();
    if (files_.Access<data::CONTACT>().Open() != runtime::Level::Benign)
        return false;
    const runtime::DataFile::Snapshot saved = file.saveBuffer();
    files_.record<data::CONTACT>().ClientID = clientId;
    const bool found = file.get(data::CONTACT::KeyClientID) == runtime::ErrorCode::NoError;
    // Copied before restoreBuffer, which overwrites the fetched contact.
    if (found)
        row = files_.record<data::CONTACT>();
    file.restoreBuffer(saved);
    files_.Access<data::CONTACT>().Close();
    return found;
}

std::string DesktopVariableEnvironment::DateFormat() {
    return std::string(runtime::text(files_.globals().GLO.DateFormat));
}

bool DesktopVariableEnvironment::DebugMode() {
    return files_.globals().DebugMode != 0;
}

void StoredMailEnvironment::ShowMessage(std::string_view text, std::string_view caption) {
    DialogMessageSink().show(text, caption);
}

void StoredMailEnvironment::SetMailProgressText(std::string_view text) {
    runtime::setText(files_.globals().MailProgressText, text);
}

// Unlike FetchContact it does not save the record buffer, which still holds this lookup
// afterwards. On false, row is unchanged.
bool StoredMailEnvironment::FetchMessage(std::int32_t emailId, EmailMessageRow& row) {
    if (files_.Access<data::MESSAGES>().Open() != runtime::Level::Benign)
        return false;
    runtime::DataFile& file = files_.File<data::MESSAGES>();
    data::MESSAGES& m = files_.record<data::MESSAGES>();
    m.EmailID = emailId;
    const bool found = file.get(data::MESSAGES::KeyEmailID) == runtime::ErrorCode::NoError;
    if (found) {
        using runtime::text;
        row.EmailID = m.EmailID;
        row.MailType = text(m.MailType);
        row.EmailTo = text(m.EmailTo);
        row.EmailToName = text(m.EmailToName);
        row.CC = text(m.CC);
        row.BCC = text(m.BCC);
        row.Subject = text(m.Subject);
        row.Attachment = text(m.Attachment);
        row.LastDateSent = m.LastDateSent;
        // The body is a memo, read through the file and not from the record, so it is taken before
        // Close.
        row.Message = file.memo(0);
    }
    files_.Access<data::MESSAGES>().Close();
    return found;
}

// Fetches the row again by its id, so only LastDateSent comes from the caller and the other fields
// are written back as the file has them. A message that is no longer there is passed over.
void StoredMailEnvironment::UpdateMessage(const EmailMessageRow& row) {
    if (files_.Access<data::MESSAGES>().Open() != runtime::Level::Benign)
        return;
    files_.record<data::MESSAGES>().EmailID = row.EmailID;
    if (files_.Access<data::MESSAGES>().TryFetch(data::MESSAGES::KeyEmailID) == runtime::Level::Benign) {
        files_.record<data::MESSAGES>().LastDateSent = row.LastDateSent;
        files_.Access<data::MESSAGES>().TryUpdate();
    }
    files_.Access<data::MESSAGES>().Close();
}

int StoredMailEnvironment::Exchange(const MailParams& params) {
    return SendMailOffThread(params);
}

std::vector<WindowListEntry> DesktopWindowList::ListTopWindows() {
    return listed(finder_.windows().topWindows());
}

// The finder leaves its result in ChildWindowList, so the call must come before the read.
std::vector<WindowListEntry> DesktopWindowList::ListChildWindows(std::uint64_t window) {
    finder_.ListChildWindows(platform::WindowId(window));
    return listed(finder_.ChildWindowList);
}

} // namespace engine
