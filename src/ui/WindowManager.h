#pragma once
// The window manager every window procedure derives from. A procedure's life is Init (files, the window from its
// Designer form, bindings), the event loop (Ask: each event goes to TakeEvent, which hands it to TakeFieldEvent
// and TakeAccepted, TakeSelected or TakeNewSelection for a control, to TakeWindowEvent otherwise), and Kill. A
// derived window overrides the steps it needs and calls the parent's step where the runtime would.
//
// Forms take their mode from the thread's GlobalRequest (insert, change, delete, select or view) and answer in its
// GlobalResponse. On OK every field is accepted once more (AcceptAllPass() is true meanwhile), then TakeCompleted
// checks the required controls and writes the record through the primary file.

#include "ui/Events.h"
#include "ui/Field.h"
#include "ui/Level.h"
#include "ui/LogicalThread.h"
#include "ui/PrimaryFile.h"
#include "ui/Requests.h"
#include "ui/WindowComponent.h"

#include <QAbstractButton>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class QAbstractItemView;
class QObject;
class QStackedWidget;
class QTimer;

namespace ui {

class WindowEvents;

// A form's own check of its required controls, which OK asks in place of the plain one (FirstMissingRequired)
// before it saves: the missing control it selected and told the user of, or nullptr.
class RequiredCheck {
public:
    virtual ~RequiredCheck() = default;
    virtual QWidget* Incomplete(bool skipNotVisible) = 0;
};

class WindowManager {
public:
    explicit WindowManager(std::string procedureName);
    virtual ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Runs the procedure on the caller's thread and answers its response (also left in GlobalResponse).
    int Run();
    // Calls update procedure number `number` with the request on this thread and answers its response; windows
    // that call forms override it. The base answers RequestCancelled.
    virtual int Run(int number, int request);

    virtual Level Init();
    virtual Level Kill();
    virtual void Ask();
    // Shows the fields again (and the read-only state of a view) after the buffers changed.
    virtual void Reset(bool force = false);
    virtual Level TakeEvent();
    virtual Level TakeWindowEvent();
    virtual Level TakeFieldEvent();
    virtual Level TakeAccepted();
    virtual Level TakeSelected();
    virtual Level TakeNewSelection();
    virtual Level TakeCompleted();
    // Sets a new record's defaults (after priming an insert).
    virtual void PrimeFields();
    // Prepares the record for the request: primes an insert through the primary file, then PrimeFields. Anything
    // but Benign means the form must not open.
    virtual Level PrimeUpdate();
    // Alerts the keys the window reacts to (called when the window opens).
    virtual void SetAlerts();

    const std::string& ProcedureName() const { return procedureName_; }
    int Request() const { return request_; }
    void SetRequest(int request) { request_ = request; }
    int OriginalRequest() const { return originalRequest_; }
    // An insert that starts from a copy of the record in the buffer.
    bool CopyRequest() const { return copy_; }
    int Response() const { return response_; }
    void SetResponse(int response) { response_ = response; }

    // The event being handled, its control and (for AlertKey) its key code.
    int Event() const { return event_.number; }
    QObject* Field() const { return event_.control; }
    int Keycode() const { return event_.keycode; }
    bool AcceptAllPass() const { return acceptAll_; }

    QWidget* Window() const { return window_; }
    int Thread() const { return thread_; }

    // The open windows of every thread, in the order they opened.
    static const std::vector<WindowManager*>& OpenWindows();

    // A part of the window (a browse) that takes the events the window's own steps let pass, after them, and the
    // window's Reset.
    void AddItem(WindowComponent& item);
    // The checker OK asks before it saves (nullptr: the plain check).
    void SetRequiredCheck(RequiredCheck* check) { requiredCheck_ = check; }
    // Nothing entered in the control: blank, no option chosen, or zero when its field is a number.
    bool IsEmptyField(const QWidget* control) const;

    // Posts an event to this window (Accepted with a control presses it; a list posts its scroll events).
    void Post(int event, QObject* control = nullptr, int keycode = 0);
    // Makes a key (runtime key code) send AlertKey to this window (its components alert their keys too).
    void Alert(int keycode);

    // Escape pressed in the window with no control taking it: Cancel, unless the window ignores Escape.
    void TakeEscape();

protected:
    // The start of a form that adds, changes, views or deletes one record on its caller's request: Select opens the
    // record to view (as a change), Delete to be deleted, no request adds a new one. Then Init, and the caller's
    // request and response are cleared for the forms this one calls.
    Level InitRecordForm(bool& view, bool& deleting);
    // Opens the window from a Designer form (the Ui class that AUTOUIC generates): makes the top-level widget
    // its setupUi expects, modal to the caller's window when another window of this thread is open, restores its
    // saved position and size, and shows it. prepare gets the window before it is first shown (what a shown
    // window cannot change without being hidden and placed afresh, such as its flags).
    template <class Form> void Open(Form& form) {
        Open(form, [](QWidget&) {});
    }
    template <class Form, class Prepare> void Open(Form& form, Prepare prepare) {
        using Widget = std::remove_pointer_t<typename SetupArgument<decltype(&Form::setupUi)>::type>;
        auto* widget = new Widget(ModalOwner());
        form.setupUi(widget);
        prepare(*widget);
        OpenWindow(widget);
    }
    void OpenWindow(QWidget* window);

    void SetPrimary(PrimaryFile* primary) { primary_ = primary; }
    void SetOkControl(QAbstractButton* ok) { ok_ = ok; }
    void SetCancelControl(QAbstractButton* cancel) { cancel_ = cancel; }
    QAbstractButton* OkControl() const { return ok_; }
    QAbstractButton* CancelControl() const { return cancel_; }

    // Binds a control to a record field and shows the field.
    void Bind(QWidget* control, ui::Field field);
    // Field to control: one control, or every bound one.
    void Display(QWidget* control = nullptr);
    // Control to field: one control, or every bound one.
    void Update(QWidget* control = nullptr);

    // Stores the window's position and size under the procedure name now; every window does when it moves, is
    // resized or closes. A place already stored is not written again.
    void SaveWindowState();
    // A window that keeps no place: opened where the desktop puts it, never stored (call before Open).
    void KeepNoPlace() { keepsPlace_ = false; }
    // A window that comes up on top without taking the keyboard from the window the user is typing in (call before
    // Open): a key meant there never acts on it. A click gives it the keyboard.
    void OpenWithoutKeyboard() { takesKeyboard_ = false; }

    // The smallest size the window may be given, in dialog units: a quarter of the font's average character width
    // across, an eighth of its height down.
    void SetMinimumSize(int widthUnits, int heightUnits);

    // Asks the window to close; the loop ends once the close is taken.
    void Close() { Post(ui::event::CloseWindow); }
    // A window that Escape leaves alone (the frame); others end on Escape as on Cancel.
    void SetEscapeCloses(bool closes) { escapeCloses_ = closes; }
    // Gives the control the focus, bringing its tab forward first.
    void Select(QWidget* control);
    // A timer event every so many hundredths of a second (0: none).
    void SetTimer(int hundredths);
    int TimerInterval() const; // in hundredths; 0: no timer running
    // Connects a list view whose model was set after the window opened.
    void WatchList(QAbstractItemView* list);

    // The single-instance rule of list windows: when this procedure's window is open on any thread, that thread
    // gets GainFocus and the answer is Fatal (open nothing); otherwise the window is registered until Kill.
    Level SingleInstance();

    // Read-only form (view and delete): prompts lose their first "&", entries become read-only, checks, options,
    // drop lists, spin boxes and lists cannot be changed, and the given controls are disabled; unless keepOk, OK
    // is hidden and Cancel becomes "Cl&ose". Applied again on every Reset.
    void SetViewOnly(bool keepOk = false, std::vector<QWidget*> alsoDisable = {});
    bool ViewOnly() const { return viewOnly_; }

    // Field history: the key (runtime key code, 734 for Ctrl+' in most forms) puts back into the history control
    // under the cursor the value it had when SaveHistory last ran for this procedure (when the form opened, or
    // after the last save, as each form says). Kept for the life of the program.
    void SetHistory(int keycode, std::vector<QWidget*> controls);
    void SaveHistory();

    // The first visible, enabled, required control that is empty, selected; nullptr when none.
    QWidget* FirstMissingRequired();

private:
    template <class M> struct SetupArgument;
    template <class C, class W> struct SetupArgument<void (C::*)(W)> { using type = W; };

    struct Binding {
        QWidget* control;
        ui::Field field;
    };

    friend class WindowEvents;

    Level TakeOwnEvent();
    // Whether the control's text is one its field can take; when not, the user is told which field and the control
    // keeps the text and the focus.
    bool Readable(const Binding& binding);
    void FocusOnOpen();
    // Whether the event is a field left by a press of Cancel that waits behind it.
    bool leftForCancel(const LogicalThread& thread) const;
    // A page of a sheet shown: the keyboard goes to its first field, unless it is in a field of the page, in the
    // sheet's tabs, or put elsewhere from the keyboard.
    void FocusShownPage(const QStackedWidget& pages);
    // Before the window first shows: fitted into the screen's work area, cascaded from an open window of the same
    // procedure, centred over the window it is modal to.
    void PlaceOnScreen(QWidget& window);
    QWidget* ModalOwner() const;
    void Connect(QWidget* window);
    void ConnectControl(QObject* control);
    void Enqueue(int number, QObject* control, int keycode = 0);
    bool AcceptAll();
    // Takes the entry that has the focus into its field when it changed, before the button or item of the Accepted
    // event acts; false when the entry refused and the action must not run.
    bool AcceptPendingEdit();
    void RestoreHistory(QObject* control);
    void ApplyViewOnly();
    const Binding* FindBinding(const QObject* control) const;

    std::string procedureName_;
    int id_;
    int thread_;
    int request_ = 0;
    int originalRequest_ = 0;
    bool copy_ = false;
    int response_ = RequestCancelled;
    QueuedEvent event_;
    bool acceptAll_ = false;
    bool closing_ = false;
    bool primed_ = false;
    bool registered_ = false;
    bool viewOnly_ = false;
    bool escapeCloses_ = true;
    bool hiddenByDialog_ = false;
    bool viewKeepsOk_ = false;
    std::vector<QPointer<QWidget>> viewDisabled_;
    PrimaryFile* primary_ = nullptr;
    RequiredCheck* requiredCheck_ = nullptr;
    QPointer<QWidget> window_;
    QPointer<QAbstractButton> ok_;
    QPointer<QAbstractButton> cancel_;
    QTimer* timer_ = nullptr;
    std::unique_ptr<WindowEvents> events_;
    std::vector<Binding> bindings_;
    std::vector<WindowComponent*> items_;
    int historyKey_ = 0;
    std::vector<QPointer<QWidget>> historyControls_;
    bool keepsPlace_ = true;
    bool takesKeyboard_ = true;
    QPointer<QWidget> openFocus_; // the first field as the window opened
    QRect storedPlace_;           // as last written, with its maximised state
    bool storedMaximized_ = false;
};

// Runs a window procedure on the caller's thread and answers its response.
template <class Window, class... Args> int CallProcedure(Args&&... args) {
    Window window(std::forward<Args>(args)...);
    return static_cast<WindowManager&>(window).Run();
}

// Calls a form on the caller's thread with a request (GlobalRequest) and answers its response (GlobalResponse).
template <class Form, class... Args> int CallForm(int request, Args&&... args) {
    GlobalRequest() = request;
    return CallProcedure<Form>(std::forward<Args>(args)...);
}

} // namespace ui
