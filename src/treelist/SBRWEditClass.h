#pragma once
// In-place edit controls for a list: a control made over one cell of the list's current row that edits a value
// the caller holds. Its keys end or move the edit: Tab (Forward), Shift+Tab (Backward), Enter (Complete), Esc
// (Cancel), Down (NextRow) and Up (PreviousRow). For every action but Cancel the control's text goes into the
// value first and TakeAccepted is asked: true keeps the edit where it is (a value the caller refuses). Otherwise
// the action goes to the caller, who writes the value back, moves on and destroys the control:
//     edit_ = std::make_unique<treelist::SBRWEditEntryClass>();
//     edit_->OnAction = [this](treelist::EditAction action) { ... };
//     edit_->Init(*form_.Table, column, value_);
// The kinds differ in the control they make; the column's picture (a ui::ListView's format) shows the value.

#include "runtime/Picture.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractItemView;
class QComboBox;
class QWidget;

namespace treelist {

enum class EditAction { None = 0, Forward = 1, Backward = 2, Complete = 3, Cancel = 4, NextRow = 5, PreviousRow = 6 };

// The runtime key codes of the edit keys.
namespace editkey {
constexpr int Tab = 9;
constexpr int ShiftTab = 9 + 256;
constexpr int Enter = 13;
constexpr int Esc = 27;
constexpr int Down = 40;
constexpr int Up = 38;
} // namespace editkey

class SBRWEditClass : public QObject {
public:
    SBRWEditClass();
    ~SBRWEditClass() override;

    // Keeps the list, its column (from 0) and the value, and makes the control over the current row's cell.
    // False when the list has no current row.
    bool Init(QAbstractItemView& list, int column, std::string& value);
    void Kill();

    // Maps a key to its action and acts on it (see above); None when the edit stays.
    virtual EditAction TakeEvent(int keycode);
    // Asked before an action leaves the edit (None for a control's own accept): true keeps the edit there.
    virtual bool TakeAccepted(EditAction) { return false; }
    virtual void TakeSelected() {}
    virtual void DestroyControl();

    // The control's text into the value, and the value into the control.
    void UpdateValue();
    void ShowValue();

    QWidget* Control() const { return control_; }
    int Column() const { return column_; }
    const runtime::Picture& Picture() const { return picture_; }

    std::function<void(EditAction)> OnAction;

protected:
    virtual QWidget* CreateControl(QWidget* parent) = 0;
    // Places the control over its cell.
    virtual void TweakControlPosition();
    virtual void SetupAlertKeys();
    // The control's text, and showing one.
    virtual std::string ControlText() const;
    virtual void SetControlText(const std::string& text);
    // The column's header text.
    std::string HeaderText() const;
    void AlertKeys(std::vector<int> keys) { keys_ = std::move(keys); }
    // The control's own accept: the value is updated, then TakeAccepted is asked.
    void ControlAccepted();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QAbstractItemView> list_;
    int column_ = 0;
    std::string* value_ = nullptr;
    runtime::Picture picture_;
    QPointer<QWidget> control_;
    std::vector<int> keys_;
};

class SBRWEditEntryClass : public SBRWEditClass {
protected:
    QWidget* CreateControl(QWidget* parent) override;
};

// An entry that leaves Up and Down to the control.
class SBRWEditNoUpDownClass : public SBRWEditEntryClass {
protected:
    void SetupAlertKeys() override;
};

class SBRWEditButtonClass : public SBRWEditClass {
public:
    // The button pressed; the base does nothing.
    virtual bool TakeButtonAccepted() { return false; }

protected:
    QWidget* CreateControl(QWidget* parent) override;
};

// A check box captioned with the column's header, its value "1" or "0".
class SBRWEditCheckClass : public SBRWEditClass {
public:
    static constexpr int ShiftLeft = 8; // dialog units

protected:
    QWidget* CreateControl(QWidget* parent) override;
    void TweakControlPosition() override;
    std::string ControlText() const override;
    void SetControlText(const std::string& text) override;
};

class SBRWEditSpinClass : public SBRWEditClass {
protected:
    QWidget* CreateControl(QWidget* parent) override;
};

// A drop list of the items given; the value is the chosen item.
class SBRWEditDropListClass : public SBRWEditClass {
public:
    void SetItems(std::vector<std::string> items) { items_ = std::move(items); }
    // A new item chosen.
    virtual void TakeNewSelection() {}

protected:
    QWidget* CreateControl(QWidget* parent) override;
    std::string ControlText() const override;
    void SetControlText(const std::string& text) override;
    QComboBox* Combo() const;

private:
    std::vector<std::string> items_;
    bool editable_ = false;
    friend class SBRWEditDropComboClass;
};

// A drop list that also takes typed text.
class SBRWEditDropComboClass : public SBRWEditDropListClass {
public:
    SBRWEditDropComboClass() { editable_ = true; }
};

// An entry with a lookup button: the button and Esc call Lookup (which the user of the class gives) instead of
// cancelling.
class SBRWEditEntryLUClass : public SBRWEditClass {
public:
    virtual void Lookup() {}
    virtual bool TakeButtonAccepted() { return false; }
    EditAction TakeEvent(int keycode) override;

protected:
    QWidget* CreateControl(QWidget* parent) override;
};

// A drop list whose every new selection calls Lookup.
class SBRWEditFileDropClass : public SBRWEditDropListClass {
public:
    virtual void Lookup() {}
    void TakeNewSelection() override { Lookup(); }
};

} // namespace treelist
