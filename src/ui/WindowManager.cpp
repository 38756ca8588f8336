#include "ui/WindowManager.h"

#include "runtime/FixedText.h"
#include "runtime/ReleaseMemory.h"
#include "ui/ActivationOrder.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/KeyCodes.h"
#include "ui/LogicalThreads.h"
#include "ui/ProcedureThreadQueue.h"
#include "ui/ProgressWindow.h"
#include "ui/QtWait.h"
#include "ui/RaisedWindows.h"
#include "ui/SaveWindowState.h"
#include "ui/ScreenPlacement.h"
#include "ui/TextLimit.h"
#include "ui/WindowEvents.h"
#include "ui/WindowPositionIni.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

namespace ui {

namespace {
struct FormRequest {
    int request = 0;
    int response = 0;
    bool copy = false;
};

int nextWindowId = 1;

// The saved field values of each procedure's history controls, by control name.
std::map<std::string, std::map<QString, std::string>>& histories() {
    static std::map<std::string, std::map<QString, std::string>> saved;
    return saved;
}

std::vector<WindowManager*>& openWindows() {
    static std::vector<WindowManager*> windows;
    return windows;
}

// A list, tree or table; not the header views inside a table, which share its selection.
const QAbstractItemView* listControl(const QWidget* widget) {
    return qobject_cast<const QHeaderView*>(widget) ? nullptr : qobject_cast<const QAbstractItemView*>(widget);
}

bool isInputControl(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
           qobject_cast<const QRadioButton*>(widget) || listControl(widget);
}

// A control whose press is a value chosen, not an action: it stands whatever the field left before it holds.
bool choosesValue(const QWidget* widget) {
    return widget && (isInputControl(widget) || widget->property(OptionProperty).toBool());
}
} // namespace

int& GlobalRequest() {
    return runtime::ThreadContext::current().get<FormRequest>().request;
}
int& GlobalResponse() {
    return runtime::ThreadContext::current().get<FormRequest>().response;
}
bool& GlobalCopy() {
    return runtime::ThreadContext::current().get<FormRequest>().copy;
}

WindowManager::WindowManager(std::string procedureName)
    : procedureName_(std::move(procedureName)), id_(nextWindowId++),
      thread_(LogicalThreads::instance().current().number()) {}

WindowManager::~WindowManager() {
    // A window still open here was left without Kill (its thread was torn down): take it away quietly.
    if (window_) {
        auto& windows = openWindows();
        windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
        if (LogicalThread* thread = LogicalThreads::instance().find(thread_)) {
            auto& own = thread->windows_;
            own.erase(std::remove(own.begin(), own.end(), this), own.end());
        }
        window_->deleteLater();
    }
}

const std::vector<WindowManager*>& WindowManager::OpenWindows() {
    return openWindows();
}

int WindowManager::Run() {
    if (Init() == Level::Benign)
        Ask();
    Kill();
    GlobalResponse() = response_;
    return response_;
}

int WindowManager::Run(int, int) {
    return RequestCancelled;
}

Level WindowManager::InitRecordForm(bool& view, bool& deleting) {
    int& request = GlobalRequest();
    if (request == SelectRecord) {
        view = true;
        request = ChangeRecord;
    } else if (request == DeleteRecord) {
        deleting = true;
    } else if (request == 0) {
        request = InsertRecord;
    }
    if (Level level = WindowManager::Init(); level != Level::Benign)
        return level;
    GlobalRequest() = 0;
    GlobalResponse() = 0;
    return Level::Benign;
}

Level WindowManager::Init() {
    request_ = GlobalRequest();
    originalRequest_ = request_;
    copy_ = std::exchange(GlobalCopy(), false); // a form this one calls starts afresh
    response_ = RequestCancelled;
    return Level::Benign;
}

Level WindowManager::Kill() {
    if (window_)
        for (WindowComponent* item : items_)
            item->Kill();
    if (primed_ && response_ != RequestCompleted && primary_)
        primary_->CancelPrime();
    primed_ = false;
    if (registered_) {
        ProcedureThreadQueue::global().remove(procedureName_);
        registered_ = false;
    }
    if (window_) {
        const QPointer<QWidget> beneath = ActivationOrder::Beneath(*window_);
        SaveWindowState();
        window_->removeEventFilter(events_.get());
        events_.reset(); // no more events from this window
        window_->hide();
        // The window is deleted after its procedure has ended, and with it what its views built over their rows (a
        // table's layout of every row it was scrolled to): once its thread is gone, that goes back to the system too,
        // as soon as the deletion is through.
        QObject::connect(window_, &QObject::destroyed, [thread = thread_] {
            if (!LogicalThreads::instance().find(thread))
                QTimer::singleShot(0, QCoreApplication::instance(), [] { runtime::ReleaseFreeMemory(); });
        });
        window_->deleteLater();
        window_ = nullptr;
        auto& windows = openWindows();
        windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
        if (LogicalThread* thread = LogicalThreads::instance().find(thread_)) {
            auto& own = thread->windows_;
            own.erase(std::remove(own.begin(), own.end(), this), own.end());
            // The caller's window takes the focus back. A window that came up without it gives it back to where
            // the user was as it came up, when the user had given it the keyboard: one of the program's windows, or
            // (left to the window manager) the program the user was typing in.
            if (WindowManager* caller = thread->innermost(); caller && caller->window_ && takesKeyboard_)
                caller->window_->activateWindow();
            else if (beneath)
                beneath->activateWindow(); // where the user was before this window
        }
    }
    return Level::Benign;
}

QWidget* WindowManager::ModalOwner() const {
    LogicalThread* thread = LogicalThreads::instance().find(thread_);
    WindowManager* caller = thread ? thread->innermost() : nullptr;
    return caller ? ProgressWindow::Over(caller->window_.data()) : nullptr;
}

void WindowManager::OpenWindow(QWidget* window) {
    window_ = window;
    if (RaisedByProgram::now())
        takesKeyboard_ = false;
    if (window->parentWidget()) {
        // Another window of this thread is open: this one is modal to it, as a procedure called on its thread. A
        // dialog to the window manager, which keeps it above its owner: a plain window would let a click on the
        // owner bring the owner up over it, where the owner takes no input.
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
        window->setWindowModality(Qt::WindowModal);
    }
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    events_ = std::make_unique<WindowEvents>(*this, thread_, id_);
    Connect(window);
    if (auto* dialog = qobject_cast<QDialog*>(window))
        // Whatever else ends a dialog (its reject or accept slot) ends the procedure as its close box would, so its
        // caller never waits on a window that is gone.
        QObject::connect(dialog, &QDialog::finished, events_.get(), [this] {
            hiddenByDialog_ = true;
            Enqueue(event::CloseWindow, nullptr);
        });
    if (keepsPlace_)
        WindowPositionIni::global().fetch(procedureName_, *window);
    PlaceOnScreen(*window);
    if (LogicalThread* thread = LogicalThreads::instance().find(thread_))
        thread->windows_.push_back(this);
    openWindows().push_back(this);
    Enqueue(event::OpenWindow, nullptr);
    SetAlerts();
    if (!takesKeyboard_)
        ShowRaised(*window);
    // Ahead of the toolkit, which gives a window without a focus the first control it reaches once it is active (a
    // sheet's tabs, a button).
    openFocus_ = FirstField(window, true);
    if (openFocus_ && !window->focusWidget())
        openFocus_->setFocus(Qt::TabFocusReason);
    ActivationOrder::Opening(*window);
    window->show();
    window->raise();
    if (takesKeyboard_)
        window->activateWindow();
}

void WindowManager::PlaceOnScreen(QWidget& window) {
    // Another window of this procedure still open (a second reminder): this one opens cascaded from the newest, and
    // starts again at the work area's corner where the cascade would run off it.
    QWidget* sibling = nullptr;
    for (const WindowManager* open : openWindows())
        if (open != this && open->procedureName_ == procedureName_ && open->window_ && open->window_->isVisible())
            sibling = open->window_;
    if (sibling && !(window.windowState() & Qt::WindowMaximized)) {
        SettleSize(window);
        const QMargins frame = FrameMargins(window);
        const int step = std::max(frame.top(), QFontMetrics(window.font()).height());
        const QRect cascade(sibling->pos() + QPoint(step, step), window.size().grownBy(frame));
        const QRect area = sibling->screen() ? sibling->screen()->availableGeometry() : QRect();
        window.move(area.contains(cascade) || area.isNull() ? cascade.topLeft() : area.topLeft());
    }
    ui::PlaceOnScreen(window, window.parentWidget() ? window.parentWidget() : ModalOwner(), takesKeyboard_);
}

void WindowManager::Connect(QWidget* window) {
    window->installEventFilter(events_.get());
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->window() == window) // not the pop-ups of drop lists
            ConnectControl(child);
    for (QAction* action : window->findChildren<QAction*>())
        QObject::connect(action, &QAction::triggered, events_.get(),
                         [events = events_.get(), action] { events->enqueue(event::Accepted, action); });
}

void WindowManager::ConnectControl(QObject* object) {
    WindowEvents* events = events_.get();
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QObject* control = controlOf(button);
        QObject::connect(button, &QAbstractButton::clicked, events, [events, control] { events->pressed(control); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QObject* control = controlOf(edit);
        // A drop combo reports a choice from its list itself; a spin box reports on its own.
        if (control == edit || qobject_cast<QComboBox*>(control))
            QObject::connect(edit, &QLineEdit::editingFinished, events,
                             [events, control] { events->finished(control); });
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
        QObject::connect(spin, &QAbstractSpinBox::editingFinished, events, [events, spin] { events->finished(spin); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QObject::connect(combo, &QComboBox::activated, events, [events, combo] {
            if (!combo->isEditable())
                events->enqueue(event::Accepted, combo);
        });
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        QObject::connect(tabs, &QTabWidget::currentChanged, events,
                         [events, tabs] { events->enqueue(event::NewSelection, tabs); });
    } else if (auto* pages = qobject_cast<QStackedWidget*>(widget)) {
        // A sheet's pages are stacked too; the page is shown before the sheet tells its procedure.
        QObject::connect(pages, &QStackedWidget::currentChanged, events, [this, pages] { FocusShownPage(*pages); });
    } else if (listControl(widget)) {
        auto* list = qobject_cast<QAbstractItemView*>(widget);
        WatchList(list);
        // The entries it opens in its cells come later: the filter hears of each as it is made.
        list->viewport()->installEventFilter(events);
    }
    if (isInputControl(widget) || qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget))
        widget->installEventFilter(events);
}

void WindowManager::WatchList(QAbstractItemView* list) {
    WindowEvents* events = events_.get();
    if (!events)
        return;
    // Connected afresh: the model (and with it the selection model) may have been replaced.
    QObject::disconnect(list, nullptr, events, nullptr);
    if (list->selectionModel()) {
        QObject::disconnect(list->selectionModel(), nullptr, events, nullptr);
        QObject::connect(list->selectionModel(), &QItemSelectionModel::currentChanged, events,
                         [events, list] { events->enqueue(event::NewSelection, list); });
    }
    QObject::connect(list, &QAbstractItemView::activated, events,
                     [events, list] { events->enqueue(event::Accepted, list); });
}

void WindowManager::Enqueue(int number, QObject* control, int keycode) {
    enqueueTo(thread_, QueuedEvent{number, control, id_, keycode});
}

void WindowManager::Post(int event, QObject* control, int keycode) {
    Enqueue(event, control, keycode);
}

void WindowManager::AddItem(WindowComponent& item) {
    items_.push_back(&item);
}

void WindowManager::SaveWindowState() {
    if (!window_ || !keepsPlace_)
        return;
    // A move or resize is stored once, however many steps take it in.
    const bool maximized = window_->isMaximized();
    const QRect place = maximized ? window_->normalGeometry() : QRect(window_->pos(), window_->size());
    if (storedPlace_.isValid() && place == storedPlace_ && maximized == storedMaximized_)
        return;
    if (ui::SaveWindowState(WindowPositionIni::global(), *window_, procedureName_)) {
        storedPlace_ = place;
        storedMaximized_ = maximized;
    }
}

void WindowManager::Ask() {
    FocusOnOpen();
    LogicalThreads& threads = LogicalThreads::instance();
    LogicalThread* thread = threads.find(thread_);
    // A field refused as the user left it keeps the focus: a button pressed to leave it waits for the user.
    const auto keepRefusedField = [this, thread] {
        auto* field = qobject_cast<QWidget*>(event_.control);
        if (!window_ || !field || !isInputControl(field) || listControl(field) || !window_->focusWidget() ||
            controlOf(window_->focusWidget()) != field)
            return;
        std::erase_if(thread->queue_, [this](const QueuedEvent& queued) {
            auto* pressed = qobject_cast<QWidget*>(queued.control);
            return queued.number == event::Accepted && queued.window == id_ && queued.control && !choosesValue(pressed);
        });
    };
    while (thread && !closing_) {
        // Keys typed while a press waited go on once it is acted on (or a window it opened runs), to where the focus
        // is then.
        for (WindowManager* open : thread->windows())
            if (open->events_)
                open->events_->settle();
        std::optional<QueuedEvent> next = thread->take(id_);
        if (!next) {
            if (thread->closingDown_)
                break;
            threads.waitUntil([thread] { return thread->hasEvents(); });
            continue;
        }
        // What the user chose goes before the window's timer: a tick never runs between a choice and its action
        // (an Exit, then another task's run).
        if (next->number == event::Timer &&
            (thread->waits(id_, event::Accepted) || thread->waits(id_, event::CloseWindow))) {
            thread->enqueue(*next);
            continue;
        }
        event_ = *next;
        if (event_.number == event::CloseDown)
            thread->closingDown_ = true;
        // A field left by a press elsewhere is taken once the press is a click: the click counts, whatever the
        // field's check shows.
        if (event_.number == event::Accepted)
            waitUntilButtonsUp();
        // A field left for Cancel is not checked: Cancel keeps nothing of it, and a refusal would keep the window.
        if (event_.number == event::Accepted && leftForCancel(*thread))
            continue;
        // A button, menu item or key acts on what was typed: the entry being edited is taken first, as if left.
        if (event_.number == event::Accepted && !AcceptPendingEdit())
            continue;
        // A control's field takes what was entered before the window hears of it, and the control then shows the
        // field as its picture writes it. A text the field cannot take stays in the control, and the window hears
        // nothing of it.
        if (event_.number == event::Accepted)
            if (auto* control = qobject_cast<QWidget*>(event_.control)) {
                if (const Binding* binding = FindBinding(control); binding && !Readable(*binding)) {
                    keepRefusedField();
                    continue;
                }
                Update(control);
                Display(control);
            }
        const Level level = [this] {
            // What the window does at the user's word opens windows that take the keyboard, even inside a scope of
            // windows raised by the program (a reminder's own To Do box).
            const RaisedByProgram userTurn(false);
            return TakeEvent();
        }();
        if (level == Level::Fatal || thread->closingDown_)
            break;
        if (event_.number == event::Accepted && level != Level::Benign)
            keepRefusedField();
        // A dialog hidden by its own slots stays open when the procedure kept it.
        if (std::exchange(hiddenByDialog_, false) && window_ && !closing_)
            window_->show();
    }
    closing_ = false;
}

bool WindowManager::leftForCancel(const LogicalThread& thread) const {
    auto* field = qobject_cast<QWidget*>(event_.control);
    if (!cancel_ || !field || !isInputControl(field) || listControl(field))
        return false;
    return std::any_of(thread.queue_.begin(), thread.queue_.end(), [this](const QueuedEvent& queued) {
        return queued.number == event::Accepted && queued.window == id_ && queued.control == cancel_.data();
    });
}

void WindowManager::FocusOnOpen() {
    // A control Init chose keeps the focus; otherwise typing goes to the first field as the window now shows.
    QWidget* focus = window_ ? window_->focusWidget() : nullptr;
    if (window_ && (!focus || focus == openFocus_ || !focus->isVisible()))
        FocusFirstField(window_, !ok_);
}

void WindowManager::FocusShownPage(const QStackedWidget& pages) {
    QWidget* page = pages.currentWidget();
    if (!window_ || !page || !events_)
        return;
    QWidget* focus = window_->focusWidget();
    const bool shown = focus && focus->isVisible();
    // Typing goes on where it was: in a field of the page, or where the keyboard put it outside the pages (the sheet's
    // tabs, a choice made with the arrow keys that the page follows).
    if (shown && page->isAncestorOf(focus) ? TakesText(focus)
                                           : shown && !pages.isAncestorOf(focus) && focus != events_->clicked())
        return;
    FocusFirstField(page, !ok_);
}

bool WindowManager::AcceptPendingEdit() {
    QObject* pressed = event_.control;
    auto* pressedWidget = qobject_cast<QWidget*>(pressed);
    if (!window_ || !pressed || pressed == cancel_.data() || choosesValue(pressedWidget))
        return true;
    QWidget* focused = window_->focusWidget();
    auto* edited = focused ? qobject_cast<QWidget*>(controlOf(focused)) : nullptr;
    const Binding* binding = edited && edited != pressed ? FindBinding(edited) : nullptr;
    if (!binding || !edited->isEnabled() || ControlValue(edited) == binding->field.get())
        return true;
    if (!Readable(*binding))
        return false;
    if (auto* text = qobject_cast<QTextEdit*>(edited))
        text->document()->setModified(false);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(edited))
        plain->document()->setModified(false);
    const QueuedEvent action = event_;
    event_ = QueuedEvent{event::Accepted, edited, id_, 0};
    Update(edited);
    Display(edited);
    const Level level = TakeEvent();
    event_ = action;
    // A refused entry keeps the focus and the action waits for the user.
    return level == Level::Benign && !closing_ && window_;
}

void WindowManager::TakeEscape() {
    if (!escapeCloses_ || closing_)
        return;
    // Escape is Cancel: the window's own Cancel when it shows one, else its close box.
    if (cancel_ && cancel_->isVisible() && cancel_->isEnabled())
        Enqueue(event::Accepted, cancel_.data());
    else
        Enqueue(event::CloseWindow, nullptr);
}

void WindowManager::Reset(bool force) {
    Display();
    if (viewOnly_)
        ApplyViewOnly();
    for (WindowComponent* item : items_)
        item->Reset(force);
}

Level WindowManager::TakeEvent() {
    Level level = TakeOwnEvent();
    for (std::size_t i = 0; level == Level::Benign && !closing_ && i < items_.size(); ++i)
        level = items_[i]->TakeEvent(event_.number, event_.control, event_.keycode);
    return level;
}

Level WindowManager::TakeOwnEvent() {
    if (!event_.control)
        return TakeWindowEvent();
    if (event_.number == event::AlertKey && historyKey_ != 0 && event_.keycode == historyKey_)
        RestoreHistory(event_.control);
    if (Level level = TakeFieldEvent(); level != Level::Benign)
        return level;
    switch (event_.number) {
    case event::Accepted:
        return TakeAccepted();
    case event::Selected:
        return TakeSelected();
    case event::NewSelection:
        return TakeNewSelection();
    default:
        return Level::Benign;
    }
}

Level WindowManager::TakeWindowEvent() {
    switch (event_.number) {
    case event::CloseWindow:
    case event::CloseDown:
        closing_ = true;
        return Level::Fatal;
    case event::GainFocus:
        if (window_) {
            if (window_->isMinimized())
                window_->showNormal();
            window_->raise();
            window_->activateWindow();
        }
        return Level::Benign;
    case event::Iconize:
        if (window_)
            window_->showMinimized();
        return Level::Benign;
    case event::Moved:
    case event::Sized:
        SaveWindowState();
        return Level::Benign;
    default:
        return Level::Benign;
    }
}

Level WindowManager::TakeFieldEvent() {
    return Level::Benign;
}

Level WindowManager::TakeAccepted() {
    if (event_.control && event_.control == ok_.data()) {
        if (!AcceptAll())
            return Level::Notify;
        return TakeCompleted();
    }
    if (event_.control && event_.control == cancel_.data()) {
        response_ = RequestCancelled;
        Close();
    }
    return Level::Benign;
}

Level WindowManager::TakeSelected() {
    return Level::Benign;
}
Level WindowManager::TakeNewSelection() {
    return Level::Benign;
}

Level WindowManager::TakeCompleted() {
    if (request_ != DeleteRecord && (requiredCheck_ ? requiredCheck_->Incomplete(false) : FirstMissingRequired()))
        return Level::Notify;
    Level saved = Level::Benign;
    if (primary_) {
        switch (request_) {
        case InsertRecord:
            saved = primary_->Insert();
            break;
        case ChangeRecord:
            saved = primary_->Update();
            break;
        case DeleteRecord:
            saved = primary_->Delete();
            break;
        default:
            break;
        }
    }
    if (saved != Level::Benign)
        return Level::Notify; // the manager reported why; the form stays open
    response_ = RequestCompleted;
    Close();
    return Level::Benign;
}

void WindowManager::PrimeFields() {}

Level WindowManager::PrimeUpdate() {
    if (request_ != InsertRecord)
        return Level::Benign;
    if (primary_) {
        if (Level primed = primary_->PrimeRecord(copy_); primed != Level::Benign)
            return primed;
        primed_ = true;
    }
    PrimeFields();
    return Level::Benign;
}

void WindowManager::SetAlerts() {}

bool WindowManager::AcceptAll() {
    // A record being deleted shows its fields read-only: nothing was entered, so nothing is checked.
    if (!window_ || request_ == DeleteRecord)
        return true;
    const QueuedEvent okEvent = event_;
    acceptAll_ = true;
    bool passed = true;
    // In tab order, as the user would leave each field.
    std::vector<QWidget*> order = ui::TabOrder(window_);
    std::vector<const Binding*> done;
    auto accept = [&](const Binding& binding) {
        if (std::find(done.begin(), done.end(), &binding) != done.end())
            return true;
        done.push_back(&binding);
        if (!ShownInForm(binding.control) || !binding.control->isEnabled())
            return true;
        if (!Readable(binding))
            return false;
        binding.field.set(ControlValue(binding.control));
        event_ = QueuedEvent{event::Accepted, binding.control, id_, 0};
        return TakeEvent() == Level::Benign;
    };
    for (QWidget* widget : order)
        if (const Binding* binding = FindBinding(controlOf(widget)); binding && !accept(*binding)) {
            passed = false;
            break;
        }
    // Bound controls outside the focus chain (an option group) come last, in the order they were bound.
    for (std::size_t i = 0; passed && i < bindings_.size(); ++i)
        if (!accept(bindings_[i]))
            passed = false;
    acceptAll_ = false;
    event_ = okEvent;
    return passed;
}

void WindowManager::Bind(QWidget* control, ui::Field field) {
    if (!control)
        return;
    LimitText(control, field.limit);
    bindings_.push_back(Binding{control, std::move(field)});
    Display(control);
}

bool WindowManager::Readable(const Binding& binding) {
    if (!binding.field.reads)
        return true;
    const std::string text = ControlValue(binding.control);
    if (binding.field.reads(text))
        return true;
    std::string kind(binding.field.kind.empty() ? std::string_view("value") : binding.field.kind);
    std::string refusal =
        PromptOf(binding.control) + ": \"" + std::string(runtime::clip(text)) + "\" is not a valid " + kind + ".";
    if (binding.field.example)
        refusal += " Enter it as " + binding.field.example(runtime::clip(text)) + ".";
    dialogs().message(
        refusal, "Invalid " + std::string(1, char(std::toupper(static_cast<unsigned char>(kind[0])))) + kind.substr(1),
        Icon::Exclamation);
    Select(binding.control);
    return false;
}

const WindowManager::Binding* WindowManager::FindBinding(const QObject* control) const {
    for (const Binding& binding : bindings_)
        if (binding.control == control)
            return &binding;
    return nullptr;
}

void WindowManager::Display(QWidget* control) {
    // A control the user changed whose change is still queued keeps what the user gave it: that event takes it.
    const LogicalThread* thread = LogicalThreads::instance().find(thread_);
    const auto changed = [&](const QWidget* bound) {
        return thread && std::any_of(thread->queue_.begin(), thread->queue_.end(), [&](const QueuedEvent& queued) {
                   return queued.number == event::Accepted && queued.control == bound &&
                          (queued.window == 0 || queued.window == id_);
               });
    };
    for (const Binding& binding : bindings_)
        if ((!control || binding.control == control) && !changed(binding.control))
            SetControlValue(binding.control, binding.field.get());
}

void WindowManager::Update(QWidget* control) {
    for (const Binding& binding : bindings_)
        if (!control || binding.control == control)
            binding.field.set(ControlValue(binding.control));
}

void WindowManager::SetMinimumSize(int widthUnits, int heightUnits) {
    if (!window_)
        return;
    const QFontMetrics metrics(window_->font());
    window_->setMinimumSize(widthUnits * metrics.averageCharWidth() / 4, heightUnits * metrics.height() / 8);
}

void WindowManager::Select(QWidget* control) {
    SelectControl(control);
}

void WindowManager::SetTimer(int hundredths) {
    if (!window_)
        return;
    if (!timer_) {
        timer_ = new QTimer(window_);
        WindowEvents* events = events_.get();
        QObject::connect(timer_, &QTimer::timeout, events, [events] { events->enqueue(event::Timer, nullptr); });
    }
    if (hundredths <= 0)
        timer_->stop();
    else
        timer_->start(hundredths * 10);
}

int WindowManager::TimerInterval() const {
    return timer_ && timer_->isActive() ? timer_->interval() / 10 : 0;
}

void WindowManager::Alert(int keycode) {
    const QKeySequence keys = keycode::toKeySequence(keycode);
    if (!window_ || keys.isEmpty())
        return;
    auto* shortcut = new QShortcut(keys, window_);
    shortcut->setContext(Qt::WindowShortcut);
    WindowEvents* events = events_.get();
    QObject::connect(shortcut, &QShortcut::activated, events, [events, keycode] {
        QObject* focused = QApplication::focusWidget();
        events->enqueue(event::AlertKey, focused ? controlOf(focused) : nullptr, keycode);
    });
}

Level WindowManager::SingleInstance() {
    ProcedureThreadQueue& queue = ProcedureThreadQueue::global();
    if (int holder = queue.find(procedureName_); holder != 0) {
        LogicalThreads::instance().post(event::GainFocus, holder);
        return Level::Fatal;
    }
    queue.add(procedureName_, thread_);
    registered_ = true;
    return Level::Benign;
}

void WindowManager::SetHistory(int keycode, std::vector<QWidget*> controls) {
    historyKey_ = keycode;
    historyControls_.assign(controls.begin(), controls.end());
    Alert(keycode);
}

void WindowManager::SaveHistory() {
    auto& saved = histories()[procedureName_];
    for (const QPointer<QWidget>& control : historyControls_)
        if (const Binding* binding = control ? FindBinding(control) : nullptr)
            saved[control->objectName()] = binding->field.get();
}

void WindowManager::RestoreHistory(QObject* control) {
    auto* widget = qobject_cast<QWidget*>(control);
    const Binding* binding = widget ? FindBinding(widget) : nullptr;
    if (!binding || std::find(historyControls_.begin(), historyControls_.end(), widget) == historyControls_.end())
        return;
    const auto& saved = histories()[procedureName_];
    if (auto found = saved.find(widget->objectName()); found != saved.end()) {
        binding->field.set(found->second);
        Display(widget);
    }
}

void WindowManager::SetViewOnly(bool keepOk, std::vector<QWidget*> alsoDisable) {
    viewOnly_ = true;
    viewKeepsOk_ = keepOk;
    for (QWidget* widget : alsoDisable)
        viewDisabled_.emplace_back(widget);
    ApplyViewOnly();
}

void WindowManager::ApplyViewOnly() {
    if (!window_)
        return;
    for (QLabel* prompt : window_->findChildren<QLabel*>())
        if (prompt->buddy() || prompt->text().contains(QLatin1Char('&')))
            prompt->setText(QString::fromStdString(WithoutFirstAmpersand(prompt->text().toStdString())));
    for (QWidget* widget : window_->findChildren<QWidget*>()) {
        if (!isInputControl(widget) || widget == ok_.data() || widget == cancel_.data())
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && !qobject_cast<QComboBox*>(edit->parentWidget()))
            edit->setReadOnly(true);
        else if (auto* text = qobject_cast<QTextEdit*>(widget))
            text->setReadOnly(true);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            plain->setReadOnly(true);
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
            spin->setReadOnly(true);
        else if (auto* list = qobject_cast<QAbstractItemView*>(widget))
            list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        else if (auto* radio = qobject_cast<QRadioButton*>(widget); radio && radio->isChecked()) {
            // The chosen option still shows, but cannot be changed or reached.
            radio->setAttribute(Qt::WA_TransparentForMouseEvents);
            radio->setFocusPolicy(Qt::NoFocus);
        } else if (!qobject_cast<QLineEdit*>(widget))
            widget->setEnabled(false);
    }
    for (const QPointer<QWidget>& widget : viewDisabled_)
        if (widget)
            widget->setEnabled(false);
    if (!viewKeepsOk_) {
        if (ok_) {
            ok_->setEnabled(false);
            ok_->hide();
        }
        if (cancel_) {
            cancel_->setText(QStringLiteral("Cl&ose"));
            cancel_->setIcon(window_->style()->standardIcon(QStyle::SP_DialogCloseButton));
        }
    }
}

bool WindowManager::IsEmptyField(const QWidget* control) const {
    const Binding* binding = FindBinding(control);
    return IsEmptyControl(control, binding && binding->field.numeric);
}

QWidget* WindowManager::FirstMissingRequired() {
    if (!window_)
        return nullptr;
    std::vector<QWidget*> order = ui::TabOrder(window_);
    for (QWidget* widget : window_->findChildren<QWidget*>())
        if (IsRequired(widget) && std::find(order.begin(), order.end(), widget) == order.end())
            order.push_back(widget);
    for (QWidget* widget : order) {
        if (!IsRequired(widget) || !ShownInForm(widget) || !widget->isEnabled())
            continue;
        if (IsEmptyField(widget)) {
            Select(widget);
            return widget;
        }
    }
    return nullptr;
}

} // namespace ui
