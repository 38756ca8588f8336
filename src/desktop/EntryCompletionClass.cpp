/*
 * Completes what is typed in a line edit and can check the result when the entry is accepted. Both
 * forms of Init choose the source of values, then attach to the entry. From then on the event
 * filter notes what kind of key was pressed, and the edit signal that follows uses that note to
 * complete, shorten or do nothing. Focus arms and disarms the type-ahead. The window's Accepted
 * event leads to the check.
 */
#include "desktop/EntryCompletionClass.h"

#include "ui/Controls.h"
#include "ui/Events.h"
#include "ui/WindowManager.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace desktop {

EntryCompletionClass::~EntryCompletionClass() {
    Kill();
}

void EntryCompletionClass::Init(ui::WindowManager& window, ui::Field use, QLineEdit* entry, std::string_view fromField,
                                int key, runtime::FileManager& manager, bool mustValidate) {
    mode = FileMode;
    typeAhead_.UseFile(manager, key, fromField);
    Attach(window, std::move(use), entry, mustValidate);
}

void EntryCompletionClass::Init(ui::WindowManager& window, ui::Field use, QLineEdit* entry,
                                const std::vector<std::string>& list, bool mustValidate) {
    mode = QueueMode;
    typeAhead_.UseList(list);
    Attach(window, std::move(use), entry, mustValidate);
}

void EntryCompletionClass::Attach(ui::WindowManager& window, ui::Field use, QLineEdit* entry, bool mustValidate) {
    // Detaches from the previous entry first; a second Init on the same entry would otherwise
    // connect its edit signal twice.
    Kill();
    window_ = &window;
    use_ = std::move(use);
    entry_ = entry;
    MustValidate = mustValidate;
    typeAhead_.Disarm();
    // The window keeps this component through Kill, so a later Init must not add it again.
    if (!added_) {
        window.AddItem(*this);
        added_ = true;
    }
    if (!entry_)
        return;
    entry_->installEventFilter(this);
    // Every edit a key makes, as it happens (programmatic changes do not count).
    connect(entry_, &QLineEdit::textEdited, this, [this] { TakeNewSelection(); });
    // An entry that already has the focus sends no FocusIn, so the type-ahead is armed here.
    if (entry_->hasFocus())
        typeAhead_.Arm();
}

void EntryCompletionClass::Kill() {
    if (entry_) {
        entry_->removeEventFilter(this);
        disconnect(entry_, nullptr, this, nullptr);
    }
    entry_ = nullptr;
    typeAhead_.Disarm();
}

bool EntryCompletionClass::KeyValid(const QKeyEvent& key) const {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    return key.key() != Qt::Key_Left && key.key() != Qt::Key_Right;
}

// Watches without consuming: each path returns false, so the key still reaches the entry, and the
// flags set here are ready when its textEdited signal arrives.
bool EntryCompletionClass::eventFilter(QObject* watched, QEvent* event) {
    if (watched != entry_.data())
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        typeAhead_.Arm();
        break;
    case QEvent::FocusOut:
        typeAhead_.Disarm();
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        keyValid_ = KeyValid(*key);
        keyDeletes_ = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
        break;
    }
    default:
        break;
    }
    return false;
}

void EntryCompletionClass::TakeNewSelection() {
    const bool valid = keyValid_;
    keyValid_ = false; // an edit that no key made (a paste from the menu) never completes
    if (!entry_ || !valid)
        return;
    if (keyDeletes_) {
        typeAhead_.TakeDelete();
        return;
    }
    // Text from the selection or cursor onwards does not count as typed, and a completion replaces
    // it.
    const int cursor = entry_->hasSelectedText() ? entry_->selectionStart() : entry_->cursorPosition();
    const QString typed = entry_->text().left(cursor);
    const std::optional<std::string> value = typeAhead_.TakeKey(typed.toStdString());
    if (!value)
        return;
    const QString shown = QString::fromStdString(*value);
    if (use_.set)
        use_.set(*value);
    // setText does not emit textEdited, so this does not call itself again. If "Bo" completes to
    // "Books", the selection starts at 2 and is 3 long, and the next key overwrites "oks".
    entry_->setText(shown);
    entry_->setSelection(int(typed.size()), int(shown.size() - typed.size()));
}

ui::Level EntryCompletionClass::TakeEvent(int event, QObject* control, int) {
    if (event == ui::event::Accepted && entry_ && control == entry_.data())
        TakeAccepted();
    return ui::Level::Benign;
}

void EntryCompletionClass::TakeAccepted() {
    // While the window is accepting all its fields in one pass, the check is skipped and the
    // cursor is not pulled back here.
    if (!MustValidate || !entry_ || (window_ && window_->AcceptAllPass()))
        return;
    const std::string text = entry_->text().toStdString();
    if (use_.set)
        use_.set(text);
    // A match of 0 means that no known value fits; the field, already given the text above, is
    // then emptied together with the entry.
    if (typeAhead_.GetQueueMatch(text) != 0)
        return;
    if (use_.set)
        use_.set("");
    entry_->clear();
    ui::SelectControl(entry_);
}

} // namespace desktop
