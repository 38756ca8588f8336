/*
 * Lays an edit control over one cell and carries text between it and the caller's string. Init
 * makes the control through CreateControl, places it, chooses its keys, installs the event filter
 * and shows the value. Afterwards an edit key goes through eventFilter and TakeEvent and can end
 * in OnAction, while a change accepted by the control itself goes through ControlAccepted, which
 * stores the value without ending the edit. Derived kinds replace how the control is made, placed,
 * read and filled. The string is held by pointer, so it must outlive the control.
 */
#include "treelist/SBRWEditClass.h"

#include "ui/ListView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

#include <algorithm>
#include <climits>

namespace treelist {

namespace {
constexpr char Ticked[] = "1";
constexpr char Clear[] = "0";

// Shift+Tab can arrive as Backtab or as Tab with Shift, and both give 9 + 256 = 265. Other
// modifiers are not looked at, so Ctrl+Enter counts as Enter.
int keycodeOf(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Tab:
        return event.modifiers() & Qt::ShiftModifier ? editkey::ShiftTab : editkey::Tab;
    case Qt::Key_Backtab:
        return editkey::ShiftTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return editkey::Enter;
    case Qt::Key_Escape:
        return editkey::Esc;
    case Qt::Key_Down:
        return editkey::Down;
    case Qt::Key_Up:
        return editkey::Up;
    default:
        return 0;
    }
}

EditAction actionOf(int keycode) {
    switch (keycode) {
    case editkey::Tab:
        return EditAction::Forward;
    case editkey::ShiftTab:
        return EditAction::Backward;
    case editkey::Enter:
        return EditAction::Complete;
    case editkey::Esc:
        return EditAction::Cancel;
    case editkey::Down:
        return EditAction::NextRow;
    case editkey::Up:
        return EditAction::PreviousRow;
    default:
        return EditAction::None;
    }
}
} // namespace

SBRWEditClass::SBRWEditClass() = default;

SBRWEditClass::~SBRWEditClass() {
    DestroyControl();
}

bool SBRWEditClass::Init(QAbstractItemView& list, int column, std::string& value) {
    const QModelIndex current = list.currentIndex();
    if (!current.isValid() || !list.model())
        return false;
    // List and column are set before the control is made because CreateControl may read them, as
    // the check box does for its caption.
    list_ = &list;
    column_ = column;
    value_ = &value;
    if (auto* listView = qobject_cast<ui::ListView*>(&list);
        listView && column >= 0 && std::size_t(column) < listView->Format().columns.size())
        picture_ = runtime::Picture::parse(listView->Format().columns[std::size_t(column)].picture);
    control_ = CreateControl(list.viewport());
    if (!control_)
        return false;
    TweakControlPosition();
    SetupAlertKeys();
    control_->installEventFilter(this);
    for (QLineEdit* inner : control_->findChildren<QLineEdit*>())
        inner->installEventFilter(this);
    ShowValue();
    control_->show();
    control_->setFocus(Qt::OtherFocusReason);
    return true;
}

void SBRWEditClass::Kill() {
    DestroyControl();
}

void SBRWEditClass::TweakControlPosition() {
    if (!list_ || !control_)
        return;
    const QModelIndex cell = list_->model()->index(list_->currentIndex().row(), column_);
    control_->setGeometry(list_->visualRect(cell));
}

void SBRWEditClass::SetupAlertKeys() {
    AlertKeys({editkey::Tab, editkey::ShiftTab, editkey::Enter, editkey::Esc, editkey::Down, editkey::Up});
}

bool SBRWEditClass::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int keycode = keycodeOf(*static_cast<QKeyEvent*>(event));
        // A key not in keys_ goes on to the control, which is how a kind without Up and Down
        // leaves them to it.
        if (keycode != 0 && std::find(keys_.begin(), keys_.end(), keycode) != keys_.end()) {
            TakeEvent(keycode);
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == control_.data()) {
        TakeSelected();
    }
    return QObject::eventFilter(watched, event);
}

EditAction SBRWEditClass::TakeEvent(int keycode) {
    const EditAction action = actionOf(keycode);
    if (action == EditAction::None)
        return action;
    if (action != EditAction::Cancel) {
        // The value is written before TakeAccepted is asked, so a refused text is already in the
        // caller's string. Down on a refused value, for instance, stores the text, returns None
        // and does not reach OnAction.
        UpdateValue();
        if (TakeAccepted(action))
            return EditAction::None;
    }
    if (OnAction)
        OnAction(action);
    return action;
}

void SBRWEditClass::ControlAccepted() {
    UpdateValue();
    TakeAccepted(EditAction::None);
}

void SBRWEditClass::DestroyControl() {
    if (!control_)
        return;
    // Filter and signals are cut before the control hides, because losing the focus makes an entry
    // emit editingFinished, which would store the text of a cancelled edit.
    control_->removeEventFilter(this);
    control_->disconnect(this);
    // The list takes the focus first: a focused control that hides hands it on, and a list moves its current
    // cell when handed the focus that way.
    if (list_ && control_->hasFocus())
        list_->setFocus(Qt::OtherFocusReason);
    control_->hide();
    control_->deleteLater(); // it may be in the middle of its own key press
    // Cleared now rather than at deletion, so that a second call returns at once and UpdateValue
    // leaves the value alone.
    control_ = nullptr;
}

std::string SBRWEditClass::ControlText() const {
    if (auto* edit = qobject_cast<QLineEdit*>(control_.data()))
        return edit->text().toStdString();
    if (auto* spin = qobject_cast<QSpinBox*>(control_.data()))
        return std::to_string(spin->value());
    if (auto* button = qobject_cast<QPushButton*>(control_.data()))
        return button->text().toStdString();
    return {};
}

// A spin box gets 0 for a text that is not a whole number, as toInt gives 0 when it fails.
void SBRWEditClass::SetControlText(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (auto* edit = qobject_cast<QLineEdit*>(control_.data()))
        edit->setText(shown);
    else if (auto* spin = qobject_cast<QSpinBox*>(control_.data()))
        spin->setValue(shown.trimmed().toInt());
    else if (auto* button = qobject_cast<QPushButton*>(control_.data()))
        button->setText(shown);
}

void SBRWEditClass::UpdateValue() {
    if (!value_ || !control_)
        return;
    const std::string text = ControlText();
    // A picture that is not a text picture stores what its text reads as (a date's day number).
    *value_ = picture_.valid() && picture_.kind() != runtime::PictureKind::String ? picture_.deformatText(text) : text;
}

void SBRWEditClass::ShowValue() {
    if (!value_ || !control_)
        return;
    // A spin box gets the plain value, as a formatted text such as "1,250" does not parse as an
    // integer and would show 0.
    const bool shown = picture_.valid() && picture_.kind() != runtime::PictureKind::String &&
                       !qobject_cast<QSpinBox*>(control_.data());
    SetControlText(shown ? picture_.format(std::string_view(*value_)) : *value_);
}

std::string SBRWEditClass::HeaderText() const {
    if (auto* listView = qobject_cast<ui::ListView*>(list_.data());
        listView && column_ >= 0 && std::size_t(column_) < listView->Format().columns.size())
        return listView->Format().columns[std::size_t(column_)].header;
    return list_ ? list_->model()->headerData(column_, Qt::Horizontal).toString().toStdString() : std::string();
}

QWidget* SBRWEditEntryClass::CreateControl(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // The filter takes Enter first, so this signal comes from the entry losing the focus.
    connect(edit, &QLineEdit::editingFinished, this, [this] { ControlAccepted(); });
    return edit;
}

void SBRWEditNoUpDownClass::SetupAlertKeys() {
    AlertKeys({editkey::Tab, editkey::ShiftTab, editkey::Enter, editkey::Esc});
}

QWidget* SBRWEditButtonClass::CreateControl(QWidget* parent) {
    auto* button = new QPushButton(parent);
    connect(button, &QPushButton::clicked, this, [this] { TakeButtonAccepted(); });
    return button;
}

QWidget* SBRWEditCheckClass::CreateControl(QWidget* parent) {
    auto* check = new QCheckBox(QString::fromStdString(HeaderText()), parent);
    check->setAutoFillBackground(true);
    connect(check, &QCheckBox::toggled, this, [this] { ControlAccepted(); });
    return check;
}

void SBRWEditCheckClass::TweakControlPosition() {
    SBRWEditClass::TweakControlPosition();
    // The shift starts from the cell position the base has just set: with an average character of
    // 7 pixels the box moves 8 * 7 / 4 = 14 to the left.
    if (QWidget* check = Control())
        check->move(check->x() - ShiftLeft * check->fontMetrics().averageCharWidth() / 4, check->y());
}

std::string SBRWEditCheckClass::ControlText() const {
    auto* check = qobject_cast<QCheckBox*>(Control());
    return check && check->isChecked() ? Ticked : Clear;
}

void SBRWEditCheckClass::SetControlText(const std::string& text) {
    if (auto* check = qobject_cast<QCheckBox*>(Control())) {
        // Init calls this when toggled is already connected; unblocked, merely showing the value
        // would run ControlAccepted.
        const QSignalBlocker quiet(check);
        // Empty text and exactly "0" clear the box; other text ticks it, and reading it back gives
        // "1".
        check->setChecked(!text.empty() && text != Clear);
    }
}

QWidget* SBRWEditSpinClass::CreateControl(QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    // The default range of 0 to 99 would clamp larger and negative values.
    spin->setRange(INT_MIN, INT_MAX);
    connect(spin, &QSpinBox::editingFinished, this, [this] { ControlAccepted(); });
    return spin;
}

QWidget* SBRWEditDropListClass::CreateControl(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable_);
    // The items are copied in here, so SetItems has to be called before Init.
    for (const std::string& item : items_)
        combo->addItem(QString::fromStdString(item));
    connect(combo, &QComboBox::activated, this, [this] {
        // Stored first, so that TakeNewSelection finds the new choice in the value.
        ControlAccepted();
        TakeNewSelection();
    });
    return combo;
}

QComboBox* SBRWEditDropListClass::Combo() const {
    return qobject_cast<QComboBox*>(Control());
}

std::string SBRWEditDropListClass::ControlText() const {
    return Combo() ? Combo()->currentText().toStdString() : std::string();
}

void SBRWEditDropListClass::SetControlText(const std::string& text) {
    QComboBox* combo = Combo();
    if (!combo)
        return;
    const QSignalBlocker quiet(combo);
    // The match is exact and case-sensitive. Without one, a plain drop list stays on the item it
    // shows and an editable one takes the text as typed.
    const int index = combo->findText(QString::fromStdString(text));
    if (index >= 0)
        combo->setCurrentIndex(index);
    else if (combo->isEditable())
        combo->setEditText(QString::fromStdString(text));
}

QWidget* SBRWEditEntryLUClass::CreateControl(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    QAction* lookup = edit->addAction(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                      QLineEdit::TrailingPosition);
    connect(lookup, &QAction::triggered, this, [this] {
        if (!TakeButtonAccepted())
            Lookup();
    });
    connect(edit, &QLineEdit::editingFinished, this, [this] { ControlAccepted(); });
    return edit;
}

EditAction SBRWEditEntryLUClass::TakeEvent(int keycode) {
    // Esc leaves the value as it is and does not reach OnAction, so the keys of this kind do not
    // produce Cancel.
    if (keycode == editkey::Esc) {
        Lookup();
        return EditAction::None;
    }
    return SBRWEditClass::TakeEvent(keycode);
}

} // namespace treelist
