#pragma once
// Type-ahead in an entry: after each key the entry shows the first known value that begins with what was typed,
// the part not typed selected so that typing on overwrites it. The values come from a list (queue mode) or from a
// data file by one of its keys (file mode). With must-validate, a value that fits no known one is refused when the
// entry is left: the entry is emptied and takes the cursor back. A form sets it up in one line once its window is
// open, for instance
//
//     completion_.Init(*this, ui::TextField(record.Category), form_.CategoryEntry, "Category", ByCategory,
//                      categories.manager, false);
//
// Completion works while the entry has the focus; a key with Ctrl or Alt, Left and Right move or edit without
// completing, and a key that deletes (Backspace, Delete) only shortens the remembered text.

#include "desktop/TypeAhead.h"
#include "ui/Field.h"
#include "ui/WindowComponent.h"

#include <QObject>
#include <QPointer>

#include <string_view>
#include <vector>

class QKeyEvent;
class QLineEdit;

namespace ui {
class WindowManager;
}

namespace desktop {

class EntryCompletionClass : public QObject, public ui::WindowComponent {
public:
    enum Mode { QueueMode = 0, FileMode = 1 };

    EntryCompletionClass() = default;
    ~EntryCompletionClass() override;

    // File mode: values of the field fromField of the manager's (open) file, in the order of key.
    void Init(ui::WindowManager& window, ui::Field use, QLineEdit* entry, std::string_view fromField, int key,
              runtime::FileManager& manager, bool mustValidate);
    // Queue mode: values from the caller's list.
    void Init(ui::WindowManager& window, ui::Field use, QLineEdit* entry, const std::vector<std::string>& list,
              bool mustValidate);
    void Kill();

    // True for a key that may complete: no Ctrl or Alt held, not Left or Right (with or without Shift).
    virtual bool KeyValid(const QKeyEvent& key) const;
    // With must-validate: the entry's text into the field; a text no known value fits empties both and the entry
    // takes the cursor again.
    virtual void TakeAccepted();
    // After an edit by a key: completes the text before the cursor.
    virtual void TakeNewSelection();

    int GetQueueMatch(std::string_view text) { return typeAhead_.GetQueueMatch(text); }
    bool Econ() const { return typeAhead_.Armed(); }

    Mode mode = QueueMode;
    bool MustValidate = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    ui::Level TakeEvent(int event, QObject* control, int keycode) override;
    void Reset(bool) override {}

private:
    void Attach(ui::WindowManager& window, ui::Field use, QLineEdit* entry, bool mustValidate);

    ui::WindowManager* window_ = nullptr;
    ui::Field use_;
    QPointer<QLineEdit> entry_;
    TypeAhead typeAhead_;
    bool keyValid_ = false; // the last key may complete
    bool keyDeletes_ = false;
    bool added_ = false;
};

} // namespace desktop
