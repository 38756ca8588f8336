/*
 * Connects the date keys to Qt controls: line edits with a date picture, and date edits.
 * KeyWatcher turns a key press into a runtime key code and offers it to its handler together with
 * the control. ApplyDateKey reads the control's present date, has QuickDate work out the new one
 * and writes it back in the control's own form. Days are converted between the program's day
 * numbers and QDate on the way.
 */
#include "treelist/QuickEnDateKeys.h"

#include "runtime/Picture.h"
#include "ui/Controls.h"
#include "ui/KeyCodes.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>

namespace treelist {

namespace {
runtime::Picture pictureOf(const QWidget* control) {
    return runtime::Picture::parse(control->property(ui::PictureProperty).toString().toStdString());
}

// Day numbers and Qt's dates: day 4 is 1 January 1801.
QDate toQDate(std::int32_t day) {
    return QDate(1801, 1, 1).addDays(day - runtime::kFirstDay);
}
// An invalid QDate becomes 0, below the first day number 4, so it stands for no date. Otherwise 2
// January 1801 is one day past the start and gives 5.
std::int32_t fromQDate(const QDate& date) {
    return date.isValid() ? std::int32_t(QDate(1801, 1, 1).daysTo(date) + runtime::kFirstDay) : 0;
}
} // namespace

bool IsDateEntry(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return !edit->isReadOnly() && pictureOf(edit).kind() == runtime::PictureKind::Date;
    if (auto* spin = qobject_cast<const QDateEdit*>(control))
        return !spin->isReadOnly();
    return false;
}

int KeycodeOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    int code = 0;
    const int key = event.key();
    // The keypad modifier is required, so plus and minus on the main keyboard give 0 and are left
    // alone.
    if ((modifiers & Qt::KeypadModifier) && key == Qt::Key_Plus)
        code = datekey::KeypadPlus;
    else if ((modifiers & Qt::KeypadModifier) && key == Qt::Key_Minus)
        code = datekey::KeypadMinus;
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
        code = key;
    else
        return 0;
    // Modifiers are added to the code rather than ignored, so Ctrl+T no longer equals the plain T
    // that DateKeyOf looks for.
    if (modifiers & Qt::ShiftModifier)
        code |= ui::keycode::Shift;
    if (modifiers & Qt::ControlModifier)
        code |= ui::keycode::Ctrl;
    if (modifiers & Qt::AltModifier)
        code |= ui::keycode::Alt;
    return code;
}

bool ApplyDateKey(QWidget* control, DateKey key, const runtime::Clock& clock) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        const runtime::Picture picture = pictureOf(edit);
        // The same picture parses the text and formats the result, so the entry keeps its date
        // layout. When QuickDate gives nothing, the control is not touched and false tells the
        // caller so.
        const auto day = QuickDate(key, std::int32_t(picture.deformat(edit->text().toStdString())), clock.today());
        if (!day)
            return false;
        // As typed: the entry counts as edited, so leaving it accepts the new date.
        edit->selectAll();
        edit->insert(QString::fromStdString(picture.format(double(*day))));
        return true;
    }
    if (auto* spin = qobject_cast<QDateEdit*>(control)) {
        const auto day = QuickDate(key, fromQDate(spin->date()), clock.today());
        if (!day)
            return false;
        spin->setDate(toQDate(*day));
        return true;
    }
    return false;
}

bool KeyWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A spin box's inner line edit stands for the spin box.
        if (widget && qobject_cast<QDateEdit*>(widget->parentWidget()))
            widget = widget->parentWidget();
        const int code = KeycodeOf(*static_cast<QKeyEvent*>(event));
        // Returning true stops the event here, so a letter the handler used is not typed into the
        // entry as well. A code of 0 or a refused key goes on to the base filter.
        if (widget && code != 0 && handler_(widget, code))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace treelist
