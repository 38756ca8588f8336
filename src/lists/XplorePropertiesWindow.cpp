/*
 * Connects the controls of the list properties dialog to an XploreProperties object, which holds
 * the state and does the work. Edits arrive by three ways: spin boxes act through the signals set
 * up in connectLive, a new row in either list comes through TakeNewSelection, and the other
 * controls through TakeAccepted. Where an edit can change what other controls show, display()
 * fills the whole window again from the object, with signals blocked so that the refill is not
 * taken for editing. The object is held by reference and must outlive the window.
 */
#include "lists/XplorePropertiesWindow.h"

#include "lists/XploreProperties.h"
#include "ui/Controls.h"

#include <QApplication>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>

namespace lists {

namespace {

constexpr int MinimumWidthUnits = 300;
constexpr int MinimumHeightUnits = 280;
constexpr int ListUnits = 120; // each list is one column this wide
constexpr int ListRows = 8;    // rows each list shows at the smallest size

// Ties a spin box and its label to the option that permits them and the look's member they edit.
// enableControls, connectLive and display all run over this table, so a new row is handled in
// each; its spin box must also join the list of silenced controls in display.
struct BoxSpin {
    QLabel* Ui::XplorePropertiesWindow::*label;
    QSpinBox* Ui::XplorePropertiesWindow::*spin;
    std::uint32_t bit;
    int ListLook::*member;
    bool placing; // shown only for a list the user may place
};
constexpr BoxSpin BoxSpins[] = {
    {&Ui::XplorePropertiesWindow::XPosLabel, &Ui::XplorePropertiesWindow::XPosSpin, option::ListX, &ListLook::x, true},
    {&Ui::XplorePropertiesWindow::YPosLabel, &Ui::XplorePropertiesWindow::YPosSpin, option::ListY, &ListLook::y, true},
    {&Ui::XplorePropertiesWindow::ListWidthLabel, &Ui::XplorePropertiesWindow::ListWidthSpin, option::ListWidth,
     &ListLook::width, true},
    {&Ui::XplorePropertiesWindow::ListHeightLabel, &Ui::XplorePropertiesWindow::ListHeightSpin, option::ListHeight,
     &ListLook::height, true},
    {&Ui::XplorePropertiesWindow::LineHeightLabel, &Ui::XplorePropertiesWindow::LineHeightSpin, option::LineHeight,
     &ListLook::lineHeight, false}};

} // namespace

XplorePropertiesWindow::XplorePropertiesWindow(XploreProperties& properties)
    : WindowManager(std::string(XplorePropertiesWindowProcedure)), properties_(properties) {}

ui::Level XplorePropertiesWindow::Init() {
    // Any level but Benign from the base ends the setup before the form is opened.
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    // Everything below uses the form's controls or the window, so it has to come after this.
    Open(form_);
    QStyle* style = Window()->style();
    form_.MoveUpButton->setIcon(style->standardIcon(QStyle::SP_ArrowUp));
    form_.MoveDownButton->setIcon(style->standardIcon(QStyle::SP_ArrowDown));
    form_.AddButton->setIcon(style->standardIcon(QStyle::SP_ArrowLeft));
    form_.HideButton->setIcon(style->standardIcon(QStyle::SP_ArrowRight));
    const QFontMetrics metrics = Window()->fontMetrics();
    // The check mark is drawn as high as a line of text, and the same size is added to the lists'
    // width below to leave room for it.
    const int check = metrics.height();
    form_.AllFields->setIconSize(QSize(check, check));
    for (QListWidget* list : {form_.ShownColumns, form_.AllFields}) {
        // A unit is a quarter of an average character, so 120 units are 30 characters: at 7 pixels
        // a character and a check mark of 16, that is 210 + 16 = 226. Multiplying first keeps the
        // division from losing the fraction.
        list->setMinimumWidth(metrics.averageCharWidth() * ListUnits / 4 + check);
        list->setMinimumHeight(metrics.lineSpacing() * ListRows);
    }
    // Alt+1 goes to the all-fields list, Alt+2 to the shown columns.
    auto* toFields = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_1), Window());
    QObject::connect(toFields, &QShortcut::activated, form_.AllFields, [this] { Select(form_.AllFields); });
    auto* toShown = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_2), Window());
    QObject::connect(toShown, &QShortcut::activated, form_.ShownColumns, [this] { Select(form_.ShownColumns); });
    // A right click takes the row under the mouse, then hides that column or adds that field.
    for (auto [list, button] : {std::pair{form_.ShownColumns, form_.HideButton}, {form_.AllFields, form_.AddButton}}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(list, &QWidget::customContextMenuRequested, list, [list, button](const QPoint& at) {
            // A click below the last row finds no item and does nothing. The row is made current
            // before the button is pressed because Hide and Add act on the current row.
            if (QListWidgetItem* item = list->itemAt(at)) {
                list->setCurrentItem(item);
                button->click();
            }
        });
    }
    enableControls();
    connectLive();
    // Runs after connectLive and relies on its own blocking: showing the first values must not
    // count as edits.
    display();
    SetCancelControl(form_.CloseButton);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    Select(form_.ShownColumns);
    return ui::Level::Benign;
}

void XplorePropertiesWindow::enableControls() {
    // A label shares its control's bit so that both go grey together, while each justification
    // button has a bit of its own. The move, add, hide, colour and default buttons are not in the
    // table, so the options do not touch them.
    const std::pair<QWidget*, std::uint32_t> gated[] = {{form_.HeaderLabel, option::HeaderText},
                                                        {form_.HeaderEntry, option::HeaderText},
                                                        {form_.HeaderOffsetLabel, option::HeaderOffset},
                                                        {form_.HeaderOffsetSpin, option::HeaderOffset},
                                                        {form_.DataOffsetLabel, option::DataOffset},
                                                        {form_.DataOffsetSpin, option::DataOffset},
                                                        {form_.HeaderLeft, option::HeaderJustifyLeft},
                                                        {form_.HeaderCenter, option::HeaderJustifyCentre},
                                                        {form_.HeaderRight, option::HeaderJustifyRight},
                                                        {form_.HeaderDecimal, option::HeaderJustifyDecimal},
                                                        {form_.DataLeft, option::DataJustifyLeft},
                                                        {form_.DataCenter, option::DataJustifyCentre},
                                                        {form_.DataRight, option::DataJustifyRight},
                                                        {form_.DataDecimal, option::DataJustifyDecimal},
                                                        {form_.WidthLabel, option::ColumnWidth},
                                                        {form_.WidthSpin, option::ColumnWidth},
                                                        {form_.FixedCheck, option::Fixed},
                                                        {form_.UnderlineCheck, option::Underline},
                                                        {form_.BorderCheck, option::Border},
                                                        {form_.ResizeCheck, option::Resize},
                                                        {form_.VScrollCheck, option::VerticalScroll},
                                                        {form_.HScrollCheck, option::HorizontalScroll},
                                                        {form_.FontButton, option::Font}};
    for (const auto& [control, bit] : gated)
        control->setEnabled(properties_.Allows(bit));
    for (const BoxSpin& s : BoxSpins) {
        QLabel* label = form_.*(s.label);
        QSpinBox* spin = form_.*(s.spin);
        label->setEnabled(properties_.Allows(s.bit));
        spin->setEnabled(properties_.Allows(s.bit));
        // Hidden rather than greyed, whatever the options allow. Line height is not a matter of
        // placing, so it stays in view.
        if (s.placing && !properties_.Placeable()) {
            label->hide();
            spin->hide();
        }
    }
}

void XplorePropertiesWindow::connectLive() {
    // The spins act at every step of their arrows, not only when a typed value is accepted.
    XploreProperties& p = properties_;
    // p is itself a reference, so the handlers hold the XploreProperties object and not a local
    // that ends with this method.
    QObject::connect(form_.HeaderOffsetSpin, &QSpinBox::valueChanged, Window(), [&p](int v) { p.SetHeaderOffset(v); });
    QObject::connect(form_.DataOffsetSpin, &QSpinBox::valueChanged, Window(), [&p](int v) { p.SetDataOffset(v); });
    QObject::connect(form_.WidthSpin, &QSpinBox::valueChanged, Window(), [&p](int v) { p.SetWidth(v); });
    for (const BoxSpin& s : BoxSpins)
        QObject::connect(form_.*(s.spin), &QSpinBox::valueChanged, Window(), [&p, member = s.member](int v) {
            // The look is read afresh at each step and only one member changed, so edits made
            // since through other controls are kept.
            ListLook now = p.Look();
            now.*member = v;
            p.SetLook(now);
        });
}

void XplorePropertiesWindow::display() {
    QListWidget* shown = form_.ShownColumns;
    QListWidget* fields = form_.AllFields;
    // The lists are filled again: that is no selection of the user's.
    const QSignalBlocker quietShown(shown->selectionModel()), quietFields(fields->selectionModel());
    shown->clear();
    for (const std::string& row : properties_.ShownRows())
        shown->addItem(QString::fromStdString(row));
    fields->clear();
    const QIcon check = Window()->style()->standardIcon(QStyle::SP_DialogApplyButton);
    for (const XploreProperties::FieldRow& row : properties_.FieldRows())
        fields->addItem(new QListWidgetItem(row.shown ? check : QIcon(), QString::fromStdString(row.description)));
    // The current rows count from 1 and Qt's from 0; 0, for none, becomes -1, which leaves no row
    // current.
    shown->setCurrentRow(properties_.CurrentShown() - 1);
    fields->setCurrentRow(properties_.CurrentField() - 1);

    const XploreColumn* current = properties_.Column();
    // Each control given a value below must be listed here. Otherwise going from a column 40 wide
    // to one 60 wide would fire the width handler, and the new column would be edited and the list
    // redrawn just for being selected.
    const QList<QWidget*> controls{
        form_.HeaderEntry,    form_.HeaderOffsetSpin, form_.DataOffsetSpin, form_.WidthSpin,       form_.FixedCheck,
        form_.UnderlineCheck, form_.BorderCheck,      form_.ResizeCheck,    form_.HeaderJustGroup, form_.DataJustGroup,
        form_.LineHeightSpin, form_.XPosSpin,         form_.YPosSpin,       form_.ListWidthSpin,   form_.ListHeightSpin,
        form_.VScrollCheck,   form_.HScrollCheck};
    // Held until the method returns, so the signals stay blocked through all the setting below.
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (QWidget* control : controls)
        quiet.push_back(std::make_unique<QSignalBlocker>(control));
    // Without a current column, these controls keep what they last showed.
    if (current) {
        const ui::ListColumn& look = current->look;
        form_.HeaderEntry->setText(QString::fromStdString(look.header));
        form_.HeaderOffsetSpin->setValue(look.headerIndent);
        form_.DataOffsetSpin->setValue(look.indent);
        form_.WidthSpin->setValue(look.width);
        form_.FixedCheck->setChecked(look.fixed);
        form_.UnderlineCheck->setChecked(look.underline);
        form_.BorderCheck->setChecked(look.border);
        form_.ResizeCheck->setChecked(look.resizable);
        // The groups take their value as a string of one letter, the same letter that TakeAccepted
        // reads back.
        ui::SetControlValue(form_.HeaderJustGroup, std::string(1, look.headerJustification));
        ui::SetControlValue(form_.DataJustGroup, std::string(1, look.justification));
    }
    const ListLook& look = properties_.Look();
    // The list's own values do not depend on a column and are filled in either way.
    for (const BoxSpin& s : BoxSpins)
        (form_.*(s.spin))->setValue(look.*(s.member));
    form_.VScrollCheck->setChecked(look.vscroll);
    form_.HScrollCheck->setChecked(look.hscroll);
}

ui::Level XplorePropertiesWindow::TakeNewSelection() {
    if (Field() == form_.ShownColumns || Field() == form_.AllFields) {
        // Qt answers -1 when a list has no current row; that becomes 0, which Select ignores, and
        // display then puts the earlier row back.
        properties_.Select(form_.ShownColumns->currentRow() + 1, form_.AllFields->currentRow() + 1);
        // Another column brings another header, width and set of flags, so the controls are filled
        // again.
        display();
    }
    return WindowManager::TakeNewSelection();
}

ui::Level XplorePropertiesWindow::TakeAccepted() {
    // The control that was accepted decides the action; one not named below goes straight to the
    // base.
    const QObject* field = Field();
    XploreProperties& p = properties_;
    if (field == form_.MoveUpButton || field == form_.MoveDownButton || field == form_.AddButton) {
        const bool done = field == form_.MoveUpButton     ? p.MoveUp()
                          : field == form_.MoveDownButton ? p.MoveDown()
                                                          : p.Add();
        // The refill follows even after a refusal: Add on a field already shown changes nothing in
        // the list but makes that column current.
        if (!done)
            QApplication::beep();
        display();
    } else if (field == form_.HideButton) {
        // Refused without a beep when the column cannot be hidden. The refill also takes the check
        // mark off the field.
        p.Hide();
        display();
    } else if (field == form_.HeaderEntry) {
        // No refill is needed, as both lists show descriptions and not headers.
        p.SetHeader(form_.HeaderEntry->text().toStdString());
    } else if (field == form_.HeaderJustGroup || field == form_.DataJustGroup) {
        const std::string letter = ui::ControlValue(qobject_cast<QWidget*>(Field()));
        // Anything but a single letter, such as an empty value, is no justification and is left
        // alone.
        if (letter.size() == 1)
            field == form_.HeaderJustGroup ? p.SetHeaderJustification(letter[0]) : p.SetDataJustification(letter[0]);
    } else if (field == form_.FixedCheck || field == form_.UnderlineCheck || field == form_.BorderCheck ||
               field == form_.ResizeCheck) {
        const auto* check = qobject_cast<const QCheckBox*>(field);
        // Resize is whatever remains of the four checks named in the condition above, so a new
        // check box needs both places changed.
        p.SetFlag(field == form_.FixedCheck       ? XploreProperties::Flag::Fixed
                  : field == form_.UnderlineCheck ? XploreProperties::Flag::Underline
                  : field == form_.BorderCheck    ? XploreProperties::Flag::Border
                                                  : XploreProperties::Flag::Resize,
                  check->isChecked());
    } else if (field == form_.VScrollCheck || field == form_.HScrollCheck) {
        // Works on a copy of the whole look, so the other scroll bar and the box's place go back
        // unchanged.
        ListLook now = p.Look();
        (field == form_.VScrollCheck ? now.vscroll : now.hscroll) = qobject_cast<const QCheckBox*>(field)->isChecked();
        p.SetLook(now);
    } else if (field == form_.FontButton) {
        p.ChooseFont();
        display();
    } else if (field == form_.ColorsButton) {
        // No refill here: display shows nothing that depends on a column's colours.
        p.Colours();
    } else if (field == form_.DefaultButton) {
        p.Default();
        // The reset can change the columns, the look and both current rows, so everything is shown
        // again.
        display();
    }
    // Every branch ends here, so the base also gets each accepted control.
    return WindowManager::TakeAccepted();
}

} // namespace lists
