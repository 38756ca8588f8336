/*
 * Works the program's windows from a test: it starts procedures, finds controls by object name,
 * and types, presses, picks and closes in place of a user. An action looks up its control or
 * window, acts on it through Qt, then runs the event loop until the logical threads settle, so the
 * test reads the state after the window's own handling. A step that fails answers false and leaves
 * its reason in problem_. While a driver lives, scripted dialogs stand in for the installed ones
 * and positions go to a file in the test's folder.
 */
#include "ui/WindowTestDriver.h"

#include "ui/Controls.h"
#include "ui/KeyCodes.h"
#include "ui/LogicalThreads.h"
#include "ui/ProcedureRegistry.h"
#include "ui/WindowEvents.h"
#include "ui/WindowManager.h"
#include "ui/WindowPositionIni.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include <cstdlib>

namespace ui {

namespace {
// The handler that was installed before quietOffscreen; it gets the messages that are let through.
QtMessageHandler qtMessages = nullptr;

// The offscreen platform says on every window shown that it cannot raise it; nothing a test needs to read.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (qtMessages)
        qtMessages(type, context, message);
}

// Later drivers in the same program reuse the application. The early return also keeps the handler
// from being installed twice, which would make qtMessages point at quietOffscreen itself and
// recurse without end.
void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    qtMessages = qInstallMessageHandler(quietOffscreen);
    // Qt reads this while the application is constructed, so it must be set before. A value
    // already in the environment wins, which lets a test run on a visible platform.
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "velmora-window-test";
    static char* argv[] = {name, nullptr};
    // Lives as long as the test program.
    new QApplication(argc, argv);
}

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Delivers the focus loss directly, so the entry ends its edit without another control having to
// take the focus.
void leave(QWidget* widget) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(widget, &out);
}
} // namespace

WindowTestDriver::WindowTestDriver(const std::filesystem::path& folder) {
    ensureApplication();
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The plain pointer is taken before ownership moves to installDialogs.
    dialogs_ = scripted.get();
    previousDialogs_ = installDialogs(std::move(scripted));
    WindowPositionIni::global().init(folder / std::string(WindowPositionIni::FileName));
    LogicalThreads::instance().restartNumbering();
}

WindowTestDriver::~WindowTestDriver() {
    // The threads are closed and settled while the scripted dialogs are still installed, so a
    // question asked on the way out still goes to them.
    LogicalThreads::instance().closeDown();
    waitIdle();
    installDialogs(std::move(previousDialogs_));
}

// The thread number is answered even when waitIdle fails; that failure shows only in problem_.
int WindowTestDriver::start(std::string_view procedure) {
    const int thread = ProcedureRegistry::global().start(procedure);
    waitIdle();
    return thread;
}

int WindowTestDriver::start(std::function<void()> procedure) {
    const int thread = LogicalThreads::instance().start(std::move(procedure));
    waitIdle();
    return thread;
}

bool WindowTestDriver::waitIdle() {
    LogicalThreads& threads = LogicalThreads::instance();
    // Rounds in a row that ended idle. The first may itself have run something, so a second must
    // confirm it: idle, busy, idle, idle counts 1, 0, 1, 2 and ends there.
    int quiet = 0;
    // The cap turns endless activity into a failed test. It counts rounds, not time: a round
    // waiting for a worker lasts until an event comes.
    for (int round = 0; round < 100000; ++round) {
        QCoreApplication::sendPostedEvents();
        // A thread waiting for a worker goes on when the worker's result is posted back: waited for, not spun.
        QCoreApplication::processEvents(threads.idle() || !threads.working() ? QEventLoop::AllEvents
                                                                             : QEventLoop::WaitForMoreEvents);
        // Deferred deletes are asked for by type, since the calls above can leave them queued when
        // no outer event loop is running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Settled once a whole round found nothing to run.
        quiet = threads.idle() ? quiet + 1 : 0;
        if (quiet == 2)
            return true;
    }
    return fail("the logical threads never settle");
}

// Searches from the window opened last, so that one is the answer for an empty name, and the newer
// one when a procedure is open twice.
WindowManager* WindowTestDriver::window(std::string_view procedure) const {
    const auto& windows = WindowManager::OpenWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (procedure.empty() || (*it)->ProcedureName() == procedure)
            return *it;
    return nullptr;
}

// A name used in several open windows gives the control of the one opened last. Entries whose
// widget is already gone are passed over.
QObject* WindowTestDriver::control(std::string_view name) const {
    const auto& windows = WindowManager::OpenWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (QWidget* window = (*it)->Window())
            if (QObject* found = window->findChild<QObject*>(qt(name)))
                return found;
    return nullptr;
}

// Answers false so that a caller can record the reason and return in one statement. A later
// failure replaces the text.
bool WindowTestDriver::fail(std::string text) {
    problem_ = std::move(text);
    return false;
}

QWidget* WindowTestDriver::usable(std::string_view name) {
    auto* widget = qobject_cast<QWidget*>(control(name));
    if (!widget) {
        fail("no control " + std::string(name));
        return nullptr;
    }
    // Visibility counts the parents too: a control on a tab page at the back is refused until
    // pickTab brings the page forward.
    if (!widget->isVisible() || !widget->isEnabled()) {
        fail("control " + std::string(name) + " is hidden or disabled");
        return nullptr;
    }
    return widget;
}

namespace {
// Types into a multi-line entry and leaves it.
template <class Edit> bool typeInto(Edit* edit, std::string_view text) {
    if (edit->isReadOnly())
        return false;
    edit->setFocus(Qt::TabFocusReason);
    edit->setPlainText(qt(text));
    // Setting the text clears the document's modified flag, so it is raised again to make this
    // count as an edit.
    edit->document()->setModified(true);
    leave(edit);
    return true;
}
} // namespace

// An editable combo box is typed into through its line edit, while a plain drop list must already
// hold an item with exactly this text. Read-only entries of each kind leave typed false and share
// the message at the end.
bool WindowTestDriver::setEntry(std::string_view name, std::string_view text) {
    QWidget* widget = usable(name);
    if (!widget)
        return false;
    auto* combo = qobject_cast<QComboBox*>(widget);
    QLineEdit* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(widget);
    auto* spin = qobject_cast<QAbstractSpinBox*>(widget);
    bool typed = true;
    if (combo && !combo->isEditable()) {
        const int index = combo->findText(qt(text));
        if (index < 0)
            return fail("drop list " + std::string(name) + " has no item " + std::string(text));
        combo->setFocus(Qt::TabFocusReason);
        combo->setCurrentIndex(index);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // here, even when the item was current already.
        emit combo->activated(index);
    } else if (line) {
        if ((typed = !line->isReadOnly())) {
            line->setFocus(Qt::TabFocusReason);
            // The insertion replaces the selection, so the old text goes and an empty text clears
            // the entry.
            line->selectAll();
            line->insert(qt(text)); // as typed: the entry counts as changed
            leave(line);
        }
    } else if (spin) {
        if ((typed = !spin->isReadOnly())) {
            spin->setFocus(Qt::TabFocusReason);
            SetControlValue(spin, text);
            leave(spin);
        }
    } else if (auto* edit = qobject_cast<QTextEdit*>(widget)) {
        typed = typeInto(edit, text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        typed = typeInto(plain, text);
    } else {
        return fail("control " + std::string(name) + " is no entry");
    }
    if (!typed)
        return fail("entry " + std::string(name) + " is read-only");
    return waitIdle();
}

// Unlike setEntry, leaves the focus in the entry with the edit still pending, so a test can go on
// to a key or button from there.
bool WindowTestDriver::type(std::string_view name, std::string_view text) {
    QWidget* widget = usable(name);
    auto* combo = qobject_cast<QComboBox*>(widget);
    QLineEdit* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(widget);
    if (!line)
        return widget ? fail("control " + std::string(name) + " is no one-line entry") : false;
    if (line->isReadOnly())
        return fail("entry " + std::string(name) + " is read-only");
    line->setFocus(Qt::TabFocusReason);
    // Whatever the window does on entering the field is finished before the text is selected and
    // replaced.
    if (!waitIdle())
        return false;
    line->selectAll();
    line->insert(qt(text));
    return waitIdle();
}

// For conditions that depend on time, where waitIdle would return too soon. The condition is
// tested before the clock, so one that already holds passes with any limit; the limit is looked at
// only between rounds.
bool WindowTestDriver::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return fail("waited in vain");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!waitIdle())
            return false;
    }
    return true;
}

// When usable refuses the control its own reason is kept; only a control of another kind gets the
// message here.
bool WindowTestDriver::press(std::string_view name) {
    QWidget* widget = usable(name);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button)
        return widget ? fail("control " + std::string(name) + " is no button") : false;
    button->click();
    return waitIdle();
}

// Sends the key through Qt's shortcut handling instead of clicking, and succeeds only if this very
// button reports a click. "&Save" gives Alt+S.
bool WindowTestDriver::pressMnemonic(std::string_view name) {
    auto* button = qobject_cast<QAbstractButton*>(usable(name));
    if (!button)
        return fail("no button " + std::string(name));
    const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
    if (mnemonic.isEmpty())
        return fail("button " + std::string(name) + " has no mnemonic");
    bool clicked = false;
    const QMetaObject::Connection watch =
        QObject::connect(button, &QAbstractButton::clicked, button, [&clicked] { clicked = true; });
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : button->window();
    const QKeyCombination combination = mnemonic[0];
    qt_sendShortcutOverrideEvent(target, 0, combination.key(), combination.keyboardModifiers());
    // A mnemonic animates the button and clicked follows from a timer, so waitIdle alone could
    // return before it.
    const bool pressed = waitUntil([&clicked] { return clicked; });
    // The connection writes to a local variable and must end before this method returns.
    QObject::disconnect(watch);
    return pressed && waitIdle();
}

bool WindowTestDriver::pickTab(std::string_view name, int index) {
    auto* tabs = qobject_cast<QTabWidget*>(usable(name));
    if (!tabs)
        return fail("no sheet " + std::string(name));
    // Tabs count from 0, so three tabs allow 0 to 2. One the user could not click is refused as
    // well.
    if (index < 0 || index >= tabs->count() || !tabs->isTabVisible(index) || !tabs->isTabEnabled(index))
        return fail("sheet " + std::string(name) + " cannot show tab " + std::to_string(index));
    tabs->setCurrentIndex(index);
    return waitIdle();
}

bool WindowTestDriver::pickRow(std::string_view name, int row) {
    auto* list = qobject_cast<QAbstractItemView*>(usable(name));
    if (!list || !list->model())
        return fail("no list " + std::string(name));
    const QModelIndex index = list->model()->index(row, 0);
    if (!index.isValid())
        return fail("list " + std::string(name) + " has no row " + std::to_string(row));
    list->setFocus(Qt::MouseFocusReason);
    list->setCurrentIndex(index);
    return waitIdle();
}

// Picks the row and lets the window settle first, then looks the list up again and reads its
// current index afresh, since that handling may have changed either.
bool WindowTestDriver::activateRow(std::string_view name, int row) {
    if (!pickRow(name, row))
        return false;
    auto* list = qobject_cast<QAbstractItemView*>(control(name));
    emit list->activated(list->currentIndex());
    return waitIdle();
}

bool WindowTestDriver::pressKey(int keycode) {
    const QKeySequence keys = keycode::toKeySequence(keycode);
    WindowManager* manager = window();
    if (keys.isEmpty() || !manager || !manager->Window())
        return fail("no key " + std::to_string(keycode) + " or no window");
    // The window's own focus widget is used, which it remembers even while it is not the active
    // window.
    QWidget* target = manager->Window()->focusWidget() ? manager->Window()->focusWidget() : manager->Window();
    const QKeyCombination combination = keys[0];
    // A shortcut takes the key before the control does, as with a real keyboard.
    if (!qt_sendShortcutOverrideEvent(target, 0, combination.key(), combination.keyboardModifiers())) {
        // The event carries no text, so a letter sent this way types nothing into an entry; type
        // and setEntry do that.
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
        QCoreApplication::sendEvent(target, &release);
    }
    return waitIdle();
}

// Closes through the widget, as its title bar would. The answer tells that the threads settled,
// not that the window went: one that refuses to close still gives true.
bool WindowTestDriver::closeWindow(std::string_view procedure) {
    WindowManager* manager = window(procedure);
    if (!manager || !manager->Window())
        return fail("no open window " + std::string(procedure));
    manager->Window()->close();
    return waitIdle();
}

// Does not go through usable, so hidden and disabled controls can be read too, and an unknown name
// leaves problem_ as it was.
std::string WindowTestDriver::shows(std::string_view name) const {
    return ControlText(control(name));
}

// An object that is no widget, such as an action, is passed on as nullptr here, while shows hands
// it over as it is.
std::string WindowTestDriver::value(std::string_view name) const {
    return ControlValue(qobject_cast<QWidget*>(control(name)));
}

} // namespace ui
