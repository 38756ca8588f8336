/*
 * Keeps a list of the window's required controls in tab order and stops at the first one left
 * empty, selecting it and showing a message built from the Text template. Init fills the list from
 * the form and hooks the object into the window; AddField and RemoveField adjust it afterwards.
 * Two paths lead to the message: Incomplete, which walks the whole list, and TakeEvent, which
 * passes an accepted control to TakeAccepted for a check of that one alone. Kill empties the list
 * and unhooks the check, and a later Init can start it again.
 */
#include "desktop/ReqFldClass.h"

#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Events.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <map>

namespace desktop {

namespace {
// Entries, multi-line texts, spin boxes and drop lists; not the line edit inside a drop combo or spin box, which
// belongs to it.
bool isEntryLike(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget))
        return !(widget->parentWidget() && (qobject_cast<const QComboBox*>(widget->parentWidget()) ||
                                            qobject_cast<const QAbstractSpinBox*>(widget->parentWidget())));
    return qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget);
}
} // namespace

void ReqFldClass::Init(ui::WindowManager& window, std::string title, std::string text, bool validateOnFieldAccept) {
    window_ = &window;
    Title = std::move(title);
    Text = std::move(text);
    ValidateOnFieldAccept = validateOnFieldAccept;
    ReqFldQ.clear();
    // Kill does not take the component out of the window, so added_ keeps a second Init from
    // adding it twice; active_ is what silences events in between.
    if (!added_) {
        window.AddItem(*this); // for validate-on-accept
        added_ = true;
    }
    active_ = true;
    window.SetRequiredCheck(this);
    QWidget* form = window.Window();
    if (!form)
        return;
    std::map<const QWidget*, QString> buddies;
    for (const QLabel* label : form->findChildren<QLabel*>())
        if (label->buddy())
            buddies[label->buddy()] = label->text();
    // The window's controls in the order they were declared: a prompt is pending until the next entry.
    QString pending;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            pending = label->text();
            continue;
        }
        if (!isEntryLike(widget) || !ui::IsRequired(widget))
            continue;
        // A label tied to the control as its buddy beats the label that merely comes before it.
        // The pending text is not cleared after use, so two required entries behind one label
        // "Name:" both get the prompt "Name".
        const auto buddy = buddies.find(widget);
        const QString prompt = buddy != buddies.end() ? buddy->second : pending;
        ReqFldQ.push_back(Entry{widget, PromptText(prompt.toStdString()), widget->statusTip().toStdString(),
                                widget->toolTip().toStdString(), widget->objectName().toStdString()});
    }
    // Stable, so controls outside the tab order, which all compare equal, stay in declaration
    // order at the end.
    std::stable_sort(ReqFldQ.begin(), ReqFldQ.end(),
                     [this](const Entry& a, const Entry& b) { return OrderOf(a.FEQ) < OrderOf(b.FEQ); });
}

std::size_t ReqFldClass::OrderOf(const QWidget* control) const {
    const std::vector<QWidget*> order = ui::TabOrder(window_ ? window_->Window() : nullptr);
    // A control that is not found gets the length of the order: with 5 controls in it the places
    // are 0 to 4, and an outsider gets 5.
    return std::size_t(std::find(order.begin(), order.end(), control) - order.begin());
}

void ReqFldClass::AddField(QWidget* control, std::string prompt, std::string message, std::string tip,
                           std::string fieldName, bool replace) {
    if (!control)
        return;
    Entry entry{control, PromptText(prompt), std::move(message), std::move(tip), std::move(fieldName)};
    // Done before the search for an existing entry, so a control already listed is marked required
    // again even when its entry is left as it was.
    ui::SetRequired(control, true);
    auto listed = std::find_if(ReqFldQ.begin(), ReqFldQ.end(), [control](const Entry& e) { return e.FEQ == control; });
    if (listed != ReqFldQ.end()) {
        if (replace)
            *listed = std::move(entry);
        return;
    }
    const std::size_t order = OrderOf(control);
    // Goes in front of the first entry with a later tab place, which keeps the list sorted without
    // a new sort; with entries at places 1 and 4, a control at 2 lands between them.
    auto at = std::find_if(ReqFldQ.begin(), ReqFldQ.end(), [&](const Entry& e) { return OrderOf(e.FEQ) > order; });
    ReqFldQ.insert(at, std::move(entry));
}

// Only the list entry goes. The control keeps its required mark, so another Init would list it
// again.
void ReqFldClass::RemoveField(QWidget* control) {
    std::erase_if(ReqFldQ, [control](const Entry& e) { return e.FEQ == control; });
}

QWidget* ReqFldClass::Incomplete(bool skipNotVisible) {
    for (const Entry& entry : ReqFldQ) {
        QWidget* control = entry.FEQ;
        // FEQ turns null when its widget is destroyed, so entries can outlive their controls. The
        // required mark is read again here because a form may change it after Init.
        if (!control || !control->isEnabled() || !ui::ShownInForm(control) || !ui::IsRequired(control))
            continue;
        if (skipNotVisible && !control->isVisible())
            continue;
        if (!(window_ ? window_->IsEmptyField(control) : ui::IsEmptyControl(control)))
            continue;
        // Selected before the message appears, so the user sees the field in question while
        // reading it.
        ui::SelectControl(control);
        Tell(entry);
        return control;
    }
    return nullptr;
}

ui::Level ReqFldClass::TakeAccepted(QObject* control) {
    // Silent while the window accepts all its fields in one pass, which would otherwise bring up a
    // message for each empty field in turn.
    if (!ValidateOnFieldAccept || !window_ || window_->AcceptAllPass())
        return ui::Level::Benign;
    const Entry* entry = Find(control);
    if (!entry || !entry->FEQ || !window_->IsEmptyField(entry->FEQ))
        return ui::Level::Benign;
    ui::SelectControl(entry->FEQ);
    Tell(*entry);
    return ui::Level::Notify;
}

ui::Level ReqFldClass::TakeEvent(int event, QObject* control, int) {
    if (active_ && event == ui::event::Accepted)
        return TakeAccepted(control);
    return ui::Level::Benign;
}

void ReqFldClass::Kill() {
    ReqFldQ.clear();
    active_ = false;
    ValidateOnFieldAccept = false;
    // The window holds a plain pointer to this object as its required check, so it is taken back
    // here. window_ itself stays set.
    if (window_)
        window_->SetRequiredCheck(nullptr);
}

const ReqFldClass::Entry* ReqFldClass::Find(const QObject* control) const {
    for (const Entry& entry : ReqFldQ)
        if (entry.FEQ == control)
            return &entry;
    return nullptr;
}

std::string ReqFldClass::MessageFor(const Entry& entry) const {
    return ReqFldMessage(Text, ReqFldNames{entry.PPrompt, entry.PMsg, entry.PTip, entry.FldName});
}

void ReqFldClass::Tell(const Entry& entry) {
    ui::dialogs().message(MessageFor(entry), Title, ui::Icon::Exclamation, ui::button::Ok);
}

} // namespace desktop
