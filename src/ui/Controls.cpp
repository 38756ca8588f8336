/*
 * Reads and writes window controls of many kinds as plain text, and finds controls by mnemonic,
 * tab order or prompt. ControlValue gives the value a control holds and ControlText the words it
 * shows; each falls back on the other for kinds it does not treat itself. An option group is a
 * widget marked by a property, and its value is that of its checked radio. focusChain supplies the
 * order for TabOrder and FirstField. Nothing is stored here: state such as "required" lives in
 * properties of the controls.
 */
#include "ui/Controls.h"

#include "runtime/FixedText.h"
#include "ui/PlainText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace ui {

namespace {
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
std::string std8(const QString& text) {
    return text.toStdString();
}

bool isOptionGroup(const QObject* object) {
    return object && object->property(OptionProperty).toBool();
}
} // namespace

// Removes one ampersand at most: "&Save && exit" becomes "Save && exit".
std::string WithoutFirstAmpersand(std::string_view text) {
    std::string result(text);
    if (auto at = result.find('&'); at != std::string::npos)
        result.erase(at, 1);
    return result;
}

// Check boxes and radios are buttons to Qt but do not count here; null gives false.
bool IsPushButton(const QObject* control) {
    return qobject_cast<const QPushButton*>(control) || qobject_cast<const QToolButton*>(control);
}

// A lone push button wins over check boxes and radios with the same mnemonic; without a push
// button, a lone other button is taken. One push button and two radios on the same key press the
// push button, while two push buttons press nothing and give false.
bool PressButtonOfMnemonic(QWidget* window, const QKeySequence& key) {
    std::vector<QAbstractButton*> owners;
    // findChildren also reaches into dialogs owned by the window, so button->window() is compared
    // to keep to this window's own buttons.
    for (QAbstractButton* button : window ? window->findChildren<QAbstractButton*>() : QList<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && button->window() == window &&
            QKeySequence::mnemonic(button->text()) == key)
            owners.push_back(button);
    const auto pushes = std::count_if(owners.begin(), owners.end(), IsPushButton);
    QAbstractButton* only = pushes == 1 ? *std::find_if(owners.begin(), owners.end(), IsPushButton)
                            : pushes == 0 && owners.size() == 1 ? owners.front()
                                                                : nullptr;
    // animateClick shows the button pressed and releases it a moment later, so the click itself
    // follows after this function has returned.
    if (only)
        only->animateClick();
    return only != nullptr;
}

// Puts "View" in place of the first word: "Change Customer" becomes "View Customer", and a title
// of one word becomes "View".
std::string ViewTitle(std::string_view title) {
    const auto blank = title.find(' ');
    return "View" + std::string(blank == std::string_view::npos ? std::string_view() : title.substr(blank));
}

// Finds the nearest marked ancestor, so nested groups keep their radios apart. The search ends
// before the window itself.
QWidget* OptionGroupOf(const QWidget* radio) {
    for (QWidget* parent = radio ? radio->parentWidget() : nullptr; parent && !parent->isWindow();
         parent = parent->parentWidget())
        if (isOptionGroup(parent))
            return parent;
    return nullptr;
}

// A stored value counts even when it is empty; the caption serves only where the property was not
// set. The radio must not be null.
std::string RadioValue(const QWidget* radio) {
    const QVariant stored = radio->property(ValueProperty);
    if (stored.isValid())
        return std8(stored.toString());
    auto* button = qobject_cast<const QAbstractButton*>(radio);
    return button ? WithoutFirstAmpersand(std8(button->text())) : std::string();
}

// The option group test comes first because the mark can sit on a widget of any class. A group
// with no radio checked gives an empty text, as null does.
std::string ControlValue(const QWidget* control) {
    if (!control)
        return {};
    if (isOptionGroup(control)) {
        for (const QRadioButton* radio : control->findChildren<QRadioButton*>())
            if (radio->isChecked())
                return RadioValue(radio);
        return {};
    }
    if (auto* check = qobject_cast<const QCheckBox*>(control))
        return check->isChecked() ? "1" : "0";
    if (auto* spin = qobject_cast<const QSpinBox*>(control))
        return std::to_string(spin->value());
    if (auto* spin = qobject_cast<const QDoubleSpinBox*>(control))
        return std8(QString::number(spin->value()));
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return std8(edit->text());
    if (auto* edit = qobject_cast<const QTextEdit*>(control))
        return std8(edit->toPlainText());
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(control))
        return std8(edit->toPlainText());
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return std8(combo->currentText());
    // ControlText calls back here only for kinds handled above, so the two cannot call each other
    // endlessly.
    return ControlText(control);
}

// Kinds not listed, such as push buttons and group boxes, are left as they are, and so is null.
void SetControlValue(QWidget* control, std::string_view value) {
    if (!control)
        return;
    const QString text = qt(value);
    if (isOptionGroup(control)) {
        const QList<QRadioButton*> radios = control->findChildren<QRadioButton*>();
        QRadioButton* chosen = nullptr;
        // Clipped comparison, so trailing blanks of a fixed-length value do not keep it from
        // matching. The first radio that matches is taken.
        for (QRadioButton* radio : radios)
            if (runtime::compareClipped(RadioValue(radio), value) == 0) {
                radio->setChecked(true);
                chosen = radio;
                break;
            }
        // No radio stores the value: none is chosen.
        for (QRadioButton* radio : radios)
            if (radio != chosen && radio->isChecked()) {
                // Qt does not let the checked radio of an auto-exclusive set be unchecked by
                // itself, so the rule is lifted for the moment of the change.
                radio->setAutoExclusive(false);
                radio->setChecked(false);
                radio->setAutoExclusive(true);
            }
        // Tab stops at the group once, on the chosen radio (the first when none is), as it does once a radio has had
        // the keyboard: Shift+Tab back into the group lands on the choice, not on its last radio, and Tab from there
        // goes on down the window.
        QRadioButton* stop = chosen ? chosen : radios.isEmpty() ? nullptr : radios.front();
        // Only the Tab bit changes, so the other radios can still be clicked into focus; a radio
        // that takes no focus at all is left alone.
        for (QRadioButton* radio : radios)
            if (radio->focusPolicy() != Qt::NoFocus)
                radio->setFocusPolicy(radio == stop ? Qt::FocusPolicy(radio->focusPolicy() | Qt::TabFocus)
                                                    : Qt::FocusPolicy(radio->focusPolicy() & ~Qt::TabFocus));
        return;
    }
    if (auto* check = qobject_cast<QCheckBox*>(control)) {
        // Anything but an empty text or exactly "0" checks the box.
        check->setChecked(!value.empty() && value != "0");
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        // Text that is no whole number reads as 0, "2.5" included; the box then holds the result
        // to its own range.
        spin->setValue(text.trimmed().toInt());
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(control)) {
        spin->setValue(text.trimmed().toDouble());
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* edit = qobject_cast<QTextEdit*>(control)) {
        edit->setPlainText(text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
        edit->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable()) {
            combo->setEditText(text);
        } else {
            // A fixed list takes only a text it contains; otherwise the index is -1 and nothing
            // stays chosen.
            const int index = combo->findText(text.trimmed());
            combo->setCurrentIndex(index);
        }
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(LabelText(*label, text));
    }
}

// The order of the tests matters: a window gives its title whatever its class, and an option group
// built on a QGroupBox gives the box's title here, where ControlValue would give its chosen radio.
std::string ControlText(const QObject* control) {
    if (!control)
        return {};
    if (auto* action = qobject_cast<const QAction*>(control))
        return std8(action->text());
    auto* widget = qobject_cast<const QWidget*>(control);
    if (!widget)
        return {};
    if (widget->isWindow())
        return std8(widget->windowTitle());
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return std8(label->text());
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return std8(button->text());
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return std8(group->title());
    // The text includes the box's prefix and suffix, which ControlValue leaves out for number
    // boxes.
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return std8(spin->text());
    if (auto* tabs = qobject_cast<const QTabWidget*>(widget))
        return tabs->currentIndex() < 0 ? std::string() : std8(tabs->tabText(tabs->currentIndex()));
    if (auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
        const QModelIndex current = view->currentIndex();
        return current.isValid() ? std8(current.data().toString()) : std::string();
    }
    // Only the controls that hold a value show one; anything else (a size grip, a frame) shows nothing.
    if (isOptionGroup(widget) || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QComboBox*>(widget))
        return ControlValue(widget);
    return {};
}

// Tells whether the user can get to the widget, even by turning to another tab: a page hidden
// because a different tab is in front still counts as shown. The window's own state is not looked
// at, so this also works before the window opens.
bool ShownInForm(const QWidget* widget) {
    for (; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (!widget->isHidden())
            continue;
        // Qt keeps tab pages in an inner stack, so the QTabWidget is the page's grandparent. A
        // hidden widget that is no page, or whose tab is hidden, ends the search.
        const QWidget* stack = widget->parentWidget();
        auto* sheet = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
        const int tab = sheet ? sheet->indexOf(const_cast<QWidget*>(widget)) : -1;
        if (tab < 0 || !sheet->isTabVisible(tab))
            return false;
    }
    return true;
}

namespace {
// The window's controls the Tab key reaches, in the order of its focus chain; with lost, those of the rings the
// toolkit's tab-stop setting can break off the chain (when a sheet is a tab stop) follow.
std::vector<QWidget*> focusChain(const QWidget* window, bool lost) {
    std::vector<QWidget*> order;
    if (!window)
        return order;
    // The chain is a ring; having the window in the set from the start ends the walk when it comes
    // round. Sharing the set between walks keeps a widget from being listed twice.
    std::set<const QWidget*> met{window};
    const auto walk = [&](QWidget* start) {
        for (QWidget* widget = start; widget && met.insert(widget).second; widget = widget->nextInFocusChain())
            if (widget->focusPolicy() & Qt::TabFocus)
                order.push_back(widget);
    };
    walk(window->nextInFocusChain());
    // Each child not met yet starts a walk round its own ring. Children that belong to another
    // window, such as an owned dialog, are passed over.
    if (lost)
        for (QWidget* child : window->findChildren<QWidget*>())
            if (!met.count(child) && child->window() == window)
                walk(child);
    return order;
}
} // namespace

// Follows the main chain alone, and lists hidden and disabled controls too, since focusChain looks
// only at the focus policy.
std::vector<QWidget*> TabOrder(const QWidget* window) {
    return focusChain(window, false);
}

void SelectControl(QWidget* control) {
    if (!control)
        return;
    // Collects the tab pages around the control from the innermost outwards; the control may
    // itself be a page.
    std::vector<std::pair<QTabWidget*, QWidget*>> tabs;
    for (QWidget* child = control; child && !child->isWindow(); child = child->parentWidget())
        if (QWidget* stack = child->parentWidget())
            if (auto* sheet = qobject_cast<QTabWidget*>(stack->parentWidget()); sheet && sheet->indexOf(child) >= 0)
                tabs.emplace_back(sheet, child);
    // Backwards, so the outermost sheet turns first. The focus comes last, when the pages holding
    // the control are in front.
    for (auto it = tabs.rbegin(); it != tabs.rend(); ++it)
        it->first->setCurrentWidget(it->second);
    control->setFocus(Qt::OtherFocusReason);
}

// Read-only entries do not count, and a combo box does only when its text can be edited. A header
// is an item view to Qt and has to be ruled out by name.
bool TakesText(const QWidget* widget) {
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    // A list's typing goes to its locator.
    return qobject_cast<const QAbstractItemView*>(widget) && !qobject_cast<const QHeaderView*>(widget);
}

// An entry beats a check box, radio or fixed combo box even if it comes later. With listFirst a
// list beats both: for check box, entry, list the answer is the list, and without listFirst the
// entry. A list met before any entry is itself taken as the entry, since TakesText accepts it.
QWidget* FirstField(const QWidget* within, bool listFirst) {
    if (!within)
        return nullptr;
    QWidget* entry = nullptr;
    QWidget* choice = nullptr;
    for (QWidget* widget : focusChain(within->window(), true)) {
        // Visibility is judged relative to the window, so a field can be found before the window
        // is shown. The widget passed in is not a candidate itself.
        if (!within->isAncestorOf(widget) || !widget->isVisibleTo(within->window()) || !widget->isEnabled())
            continue;
        if (qobject_cast<QAbstractItemView*>(widget) && !qobject_cast<QHeaderView*>(widget) && listFirst)
            return widget;
        if (TakesText(widget) && !entry)
            entry = widget;
        if (!choice && (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget) ||
                        qobject_cast<QComboBox*>(widget)))
            choice = widget;
    }
    return entry ? entry : choice;
}

// The Tab reason makes a line edit select its text, as if the user had tabbed into it.
bool FocusFirstField(QWidget* within, bool listFirst) {
    QWidget* field = FirstField(within, listFirst);
    if (field)
        field->setFocus(Qt::TabFocusReason);
    return field != nullptr;
}

namespace {
// The words of the label that prompts the control: the label whose buddy it is, or the last label declared before
// it in its window; empty when there is none.
std::string labelPromptOf(const QWidget* control) {
    const QLabel* prompt = nullptr;
    bool passed = false;
    // A buddy label ends the search wherever it stands. Otherwise the last label before the
    // control remains, because labels after it are looked at only as buddies. Labels marked as cut
    // notes are skipped in both roles.
    for (const QWidget* widget : control->window()->findChildren<QWidget*>()) {
        if (widget == control) {
            passed = true;
            continue;
        }
        auto* label = qobject_cast<const QLabel*>(widget);
        if (label && label->property(CutNoteProperty).toBool())
            continue;
        if (label && label->buddy() == control) {
            prompt = label;
            break;
        }
        if (label && !passed)
            prompt = label;
    }
    if (!prompt)
        return {};
    QString text = prompt->text();
    // "&Name:" becomes "Name": all ampersands go, then one closing colon.
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return std8(text.trimmed());
}
} // namespace

// The accessible name comes first, then the label, then the object name, so a control with none of
// the first two still has something to be called by.
std::string PromptOf(const QWidget* control) {
    if (!control)
        return {};
    if (!control->accessibleName().isEmpty())
        return std8(control->accessibleName());
    const std::string label = labelPromptOf(control);
    return label.empty() ? std8(control->objectName()) : label;
}

// Puts the label the user sees ahead of the accessible name; without a label PromptOf decides.
std::string ShownPromptOf(const QWidget* control) {
    if (!control)
        return {};
    const std::string label = labelPromptOf(control);
    return label.empty() ? PromptOf(control) : label;
}

// A control whose property was never set is not required, and neither is null.
bool IsRequired(const QWidget* control) {
    return control && control->property(RequiredProperty).toBool();
}

void SetRequired(QWidget* control, bool required) {
    if (control)
        control->setProperty(RequiredProperty, required);
}

// For a number zero counts as empty, so "0.00" is empty when numeric is set or the control is a
// spin box, while an unchecked check box ("0") is not empty unless numeric is set. Text that is no
// number counts as filled in, and a null control as empty.
bool IsEmptyControl(const QWidget* control, bool numeric) {
    const std::string value = ControlValue(control);
    const std::string_view clipped = runtime::clip(value);
    if (clipped.empty())
        return true;
    if (numeric || qobject_cast<const QAbstractSpinBox*>(control)) {
        bool number = false;
        const double parsed = QString::fromUtf8(clipped.data(), qsizetype(clipped.size())).trimmed().toDouble(&number);
        return number && parsed == 0;
    }
    return false;
}

} // namespace ui
