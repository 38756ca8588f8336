#pragma once
// The required controls of a form: before the form saves (and on a wizard's Next) the first one still empty is
// selected and the user is told what is missing, in a message built from a template. A form sets it up in one
// line when its window is open:
//
//     required_.Init(*this, desktop::ReqFldTitle, desktop::ReqFldTemplate);
//
// Init lists every control the Designer form marks "required" (ui::RequiredProperty), with the prompt before it,
// and makes the checker the one the window manager's OK asks. A wizard's Next asks Incomplete(true) itself.
//
// Incomplete(skipNotVisible): a disabled control, a hidden one (its own hide, or inside a hidden tab or group) and
// one no longer required are always passed over; with the flag also one not visible now (on a tab not shown). So
// OK (false) finds a missing field on any tab that shows and brings its tab forward, and Next (true) looks at the
// current page only. The forms that call it need exactly this: a field on a hidden page is never required, and a
// field on another page of a plain sheet still is.

#include "desktop/ReqFldText.h"
#include "ui/WindowComponent.h"
#include "ui/WindowManager.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

class QTabWidget;

namespace desktop {

class ReqFldClass : public ui::RequiredCheck, public ui::WindowComponent {
public:
    struct Entry {
        QPointer<QWidget> FEQ;
        std::string PPrompt; // "&" and ":" removed
        std::string PMsg;    // status-bar message
        std::string PTip;    // tool tip
        std::string FldName; // the field the control edits (its object name when listed by Init)
    };

    ReqFldClass() = default;
    ReqFldClass(const ReqFldClass&) = delete;
    ReqFldClass& operator=(const ReqFldClass&) = delete;

    // Lists the window's required controls in tab order, each with the last prompt before it (a prompt whose
    // buddy is the control wins), and becomes the check the window's OK asks.
    void Init(ui::WindowManager& window, std::string title, std::string text, bool validateOnFieldAccept = false);
    // Lists a control and marks it required, or with replace lists it afresh; a control already listed is
    // otherwise left alone.
    void AddField(QWidget* control, std::string prompt, std::string message = {}, std::string tip = {},
                  std::string fieldName = {}, bool replace = false);
    void RemoveField(QWidget* control);
    void RegisterWizard(QTabWidget* sheet) { WizardSheet = sheet; }
    // The first listed control still empty (see above), selected, the message shown; nullptr when none is.
    QWidget* Incomplete(bool skipNotVisible) override;
    // With validate-on-accept: a listed control left empty is selected again and the message shown.
    ui::Level TakeAccepted(QObject* control);
    void Kill();

    const std::vector<Entry>& Fields() const { return ReqFldQ; }
    // The message the entry's control would give.
    std::string MessageFor(const Entry& entry) const;

    std::string Title;
    std::string Text;
    bool ValidateOnFieldAccept = false;
    QPointer<QTabWidget> WizardSheet;

private:
    ui::Level TakeEvent(int event, QObject* control, int keycode) override;
    void Reset(bool) override {}
    const Entry* Find(const QObject* control) const;
    void Tell(const Entry& entry);
    // Where a control stands in the window's tab order (controls outside it after all others).
    std::size_t OrderOf(const QWidget* control) const;

    ui::WindowManager* window_ = nullptr;
    std::vector<Entry> ReqFldQ;
    bool added_ = false;
    bool active_ = false;
};

} // namespace desktop
