/*
 * Runs the query dialog as a window procedure: control events arrive in TakeAccepted,
 * TakeNewSelection and TakeCompleted, which edit the conditions or switch to hand-typed text,
 * while the QueryBuilder turns conditions into an expression and back. Outside manual mode
 * conditions_ is the master copy, and showConditions redraws the list and the expression entry
 * from it after a change. In manual mode the expression entry itself is the source. The caller's
 * filter is read in Init and written in TakeCompleted once the new expression has passed its
 * check, so leaving the dialog any other way keeps the old one.
 */
#include "print/QueryWizard.h"

#include "print/QueryWizardTexts.h"
#include "ui/Dialogs.h"
#include "ui/Requests.h"

#include <QLayout>

namespace print {

namespace {

constexpr int MinimumWidthUnits = 320;
constexpr int MinimumHeightUnits = 220;

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// Prefers the text the program set and falls back on the built-in one: with nothing handed over,
// number 171 still gives "Query Wizard". A text that was set but is empty falls back too.
std::string text(int number) {
    std::string shown = queryWizardTexts().Text(number);
    return shown.empty() ? DefaultQueryWizardText(number) : shown;
}

// Buttons and check boxes take the text as their label and group boxes as their title; another
// kind of widget would get the tooltip alone. A tip of 0 means no tooltip, so 0 cannot be a text
// number here.
void caption(QWidget* control, int number, int tip = 0) {
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(qt(text(number)));
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(qt(text(number)));
    if (tip)
        control->setToolTip(qt(text(tip)));
}

} // namespace

// Keeps references to its arguments, so the caller's objects must outlive the dialog.
QueryWizard::QueryWizard(const QueryBuilder& builder, const runtime::ExpressionBindings& bindings, std::string& filter)
    : WindowManager(std::string(QueryWizardProcedure)), builder_(builder), bindings_(bindings), filter_(filter) {}

ui::Level QueryWizard::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    Open(form_);
    Window()->setWindowTitle(qt(text(qwtext::Title)));
    caption(form_.FieldGroup, qwtext::FieldSelection);
    caption(form_.OperationGroup, qwtext::OperationSelection);
    caption(form_.ValueGroup, qwtext::ValueEntry);
    caption(form_.QueryGroup, qwtext::CurrentQuery);
    caption(form_.CaseCheck, qwtext::CaseSensitive);
    caption(form_.AndButton, qwtext::AndButton, qwtext::AndTip);
    caption(form_.OrButton, qwtext::OrButton, qwtext::OrTip);
    caption(form_.ChangeButton, qwtext::ChangeButton, qwtext::ChangeTip);
    caption(form_.DeleteButton, qwtext::DeleteButton, qwtext::DeleteTip);
    caption(form_.ManualButton, qwtext::ManualButton, qwtext::ManualTip);
    caption(form_.FinishButton, qwtext::FinishButton, qwtext::FinishTip);
    caption(form_.CancelButton, qwtext::CancelButton, qwtext::CancelTip);
    form_.ValueEntry->setToolTip(qt(text(qwtext::ValueHint)));
    for (const QueryField& field : builder_.Fields())
        form_.FieldList->addItem(qt(field.label));
    // Adding to the empty field list made its first entry current, so the operations and values
    // are filled to match it.
    fieldChosen();
    if (auto parsed = builder_.Parse(filter_)) {
        conditions_ = std::move(*parsed);
        showConditions();
    } else {
        // An expression typed by hand earlier is edited by hand again.
        form_.ExpressionEntry->setText(qt(filter_));
        // manual(true) sets manual_ before it redraws, so the text just placed in the entry is not
        // replaced by the expression of the still empty condition list.
        form_.ManualButton->setChecked(true);
        manual(true);
    }
    SetOkControl(form_.FinishButton);
    SetCancelControl(form_.CancelButton);
    SetMinimumSize(MinimumWidthUnits, MinimumHeightUnits);
    // Runs after the captions are set, because their lengths decide what the layout needs. Each
    // dimension takes the larger value: a minimum of 400 by 300 and a layout needing 450 by 250
    // give 450 by 300.
    Window()->setMinimumSize(Window()->minimumSize().expandedTo(Window()->layout()->minimumSize()));
    Select(form_.FieldList);
    return ui::Level::Benign;
}

void QueryWizard::fieldChosen() {
    const int index = form_.FieldList->currentIndex();
    if (index < 0)
        return;
    const QueryField& field = builder_.Fields()[std::size_t(index)];
    // Each operation carries its enum value as item data, and the rest of the class finds
    // operations by that value, not by their row, which can vary with the kind of field.
    form_.OperatorList->clear();
    for (QueryOperator op : QueryBuilder::OperatorsFor(field.kind))
        form_.OperatorList->addItem(qt(OperatorText(op)), int(op));
    form_.ValueEntry->clear();
    for (const QueryChoice& choice : field.choices)
        form_.ValueEntry->addItem(qt(choice.caption));
    // Adding the first choice to an empty combo box makes it the current text; clearing it keeps a
    // choice from being entered that the user never picked.
    form_.ValueEntry->setEditText({});
    form_.CaseCheck->setEnabled(field.kind == QueryFieldKind::Text);
    operatorChosen();
}

void QueryWizard::operatorChosen() {
    const auto op = QueryOperator(form_.OperatorList->currentData().toInt());
    form_.ValueEntry->setEnabled(QueryBuilder::NeedsValue(op));
    form_.ValueEntry2->setEnabled(op == QueryOperator::Between);
    form_.AndLabel->setEnabled(op == QueryOperator::Between);
}

// Reads the entry controls into a condition and tests it by building an expression from it alone.
// A value that does not fit its field is reported and gives nothing, so add and change leave
// conditions_ untouched.
std::optional<QueryCondition> QueryWizard::entered(QueryJoin join) {
    QueryCondition c;
    c.field = std::size_t(std::max(0, form_.FieldList->currentIndex()));
    c.op = QueryOperator(form_.OperatorList->currentData().toInt());
    if (QueryBuilder::NeedsValue(c.op))
        c.value = builder_.StoredValue(c.field, form_.ValueEntry->currentText().toStdString());
    if (c.op == QueryOperator::Between)
        c.value2 = builder_.StoredValue(c.field, form_.ValueEntry2->text().toStdString());
    c.join = join;
    // The box keeps its tick while disabled, so a tick left from a text field must not count for a
    // number or date.
    c.caseSensitive = form_.CaseCheck->isEnabled() && form_.CaseCheck->isChecked();
    std::string problem;
    if (!builder_.Expression({c}, problem)) {
        ui::dialogs().message(problem, text(qwtext::InvalidQueryTitle), ui::Icon::Exclamation);
        Select(form_.ValueEntry);
        return std::nullopt;
    }
    return c;
}

void QueryWizard::add(QueryJoin join) {
    if (auto c = entered(join)) {
        conditions_.push_back(*c);
        showConditions(int(conditions_.size()) - 1);
    }
}

void QueryWizard::change() {
    const int row = form_.ConditionList->currentRow();
    // With no conditions the list still shows one row, the "All Records" line, so a valid row need
    // not have a condition behind it.
    if (row < 0 || std::size_t(row) >= conditions_.size())
        return;
    // The entry controls hold no join, so the condition keeps the one it was added with.
    if (auto c = entered(conditions_[std::size_t(row)].join)) {
        conditions_[std::size_t(row)] = *c;
        showConditions(row);
    }
}

void QueryWizard::remove() {
    const int row = form_.ConditionList->currentRow();
    if (row < 0 || std::size_t(row) >= conditions_.size())
        return;
    conditions_.erase(conditions_.begin() + row);
    // Selects the condition that moved into the gap, or the new last one: removing row 2 of three
    // selects row 1, and removing the only one gives -1, no selection.
    showConditions(std::min(row, int(conditions_.size()) - 1));
}

// Redraws everything that depends on conditions_ or manual_, so it must follow a change to either.
// List rows equal indexes into conditions_ whenever there are conditions; change, remove and
// TakeNewSelection rely on that.
void QueryWizard::showConditions(int selected) {
    form_.ConditionList->clear();
    if (conditions_.empty())
        form_.ConditionList->addItem(qt(text(qwtext::AllRecords)));
    for (std::size_t n = 0; n < conditions_.size(); ++n)
        form_.ConditionList->addItem(qt(builder_.Describe(conditions_[n], n == 0)));
    if (selected >= 0 && !conditions_.empty())
        form_.ConditionList->setCurrentRow(selected);
    const bool any = !conditions_.empty();
    form_.ChangeButton->setEnabled(any && !manual_);
    form_.DeleteButton->setEnabled(any && !manual_);
    form_.HintLabel->setText(qt(text(any ? qwtext::ChangeHint : qwtext::AddHint)));
    std::string problem;
    if (!manual_)
        form_.ExpressionEntry->setText(qt(builder_.Expression(conditions_, problem).value_or(std::string{})));
}

// The order matters: fieldChosen refills the operations and clears the value entry, so the
// operation and the values have to be set after it.
void QueryWizard::showCondition(const QueryCondition& c) {
    form_.FieldList->setCurrentIndex(int(c.field));
    fieldChosen();
    form_.OperatorList->setCurrentIndex(form_.OperatorList->findData(int(c.op)));
    operatorChosen();
    const bool text = builder_.Fields()[c.field].kind == QueryFieldKind::Text;
    form_.ValueEntry->setEditText(qt(text ? builder_.Caption(c.field, c.value) : c.value));
    form_.ValueEntry2->setText(qt(text ? builder_.Caption(c.field, c.value2) : c.value2));
    form_.CaseCheck->setChecked(c.caseSensitive);
}

void QueryWizard::manual(bool on) {
    manual_ = on;
    form_.ExpressionEntry->setReadOnly(!on);
    // Change and Delete are not in this list because showConditions sets them, as they also need
    // at least one condition.
    for (QWidget* w : std::initializer_list<QWidget*>{form_.FieldGroup, form_.OperationGroup, form_.ValueGroup,
                                                      form_.AndButton, form_.OrButton, form_.ConditionList})
        w->setEnabled(!on);
    // The current row is read before showConditions clears the list, which keeps the selection.
    // When manual mode ends, this call also replaces the typed text with the expression of the
    // conditions.
    showConditions(form_.ConditionList->currentRow());
    if (on)
        Select(form_.ExpressionEntry);
}

std::string QueryWizard::expression() const {
    if (manual_)
        return form_.ExpressionEntry->text().trimmed().toStdString();
    std::string problem;
    return builder_.Expression(conditions_, problem).value_or(std::string{});
}

ui::Level QueryWizard::TakeAccepted() {
    QObject* control = Field();
    if (control == form_.FieldList)
        fieldChosen();
    else if (control == form_.OperatorList)
        operatorChosen();
    else if (control == form_.AndButton)
        add(QueryJoin::And);
    else if (control == form_.OrButton)
        add(QueryJoin::Or);
    else if (control == form_.ChangeButton)
        change();
    else if (control == form_.DeleteButton)
        remove();
    else if (control == form_.ManualButton)
        manual(form_.ManualButton->isChecked());
    return WindowManager::TakeAccepted();
}

ui::Level QueryWizard::TakeNewSelection() {
    const int row = form_.ConditionList->currentRow();
    // Loads the selected condition into the entry controls, ready for Change; the bounds test
    // skips the "All Records" row.
    if (Field() == form_.ConditionList && !manual_ && row >= 0 && std::size_t(row) < conditions_.size())
        showCondition(conditions_[std::size_t(row)]);
    return WindowManager::TakeNewSelection();
}

// On a failed check the dialog stays open with the focus on the place to correct, and filter_
// keeps its old value.
ui::Level QueryWizard::TakeCompleted() {
    const std::string built = expression();
    if (const runtime::ExpressionError error = QueryBuilder::Check(built, bindings_)) {
        ui::dialogs().message(text(qwtext::InvalidQueryText) + "\n\n" + error.describe(),
                              text(qwtext::InvalidQueryTitle), ui::Icon::Exclamation);
        Select(manual_ ? static_cast<QWidget*>(form_.ExpressionEntry) : form_.ConditionList);
        return ui::Level::Notify;
    }
    filter_ = built;
    return WindowManager::TakeCompleted();
}

bool RunQueryWizard(const QueryBuilder& builder, const runtime::ExpressionBindings& bindings, std::string& filter) {
    return ui::CallProcedure<QueryWizard>(builder, bindings, filter) == ui::RequestCompleted;
}

} // namespace print
