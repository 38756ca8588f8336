#pragma once
// The query dialog: the user picks a field, an operation and a value, adds the condition with AND or OR, changes
// or deletes listed conditions, or types an expression by hand (Manual). Finish checks the expression against the
// list's names and keeps the dialog open with the reason when it cannot filter; otherwise it hands the expression
// back as the list's filter text. Captions and buttons are the query texts the program set.

#include "print/QueryBuilder.h"
#include "ui/WindowManager.h"
#include "ui_QueryWizard.h"

#include <string>
#include <vector>

namespace print {

inline constexpr std::string_view QueryWizardProcedure = "QueryWizard";

class QueryWizard final : public ui::WindowManager {
public:
    // filter: the list's current filter going in, the new one coming out when the user finishes.
    QueryWizard(const QueryBuilder& builder, const runtime::ExpressionBindings& bindings, std::string& filter);

    const std::vector<QueryCondition>& Conditions() const { return conditions_; }

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeNewSelection() override;
    ui::Level TakeCompleted() override;

private:
    void fieldChosen();
    void operatorChosen();
    std::optional<QueryCondition> entered(QueryJoin join);
    void add(QueryJoin join);
    void change();
    void remove();
    void showConditions(int selected = -1);
    void showCondition(const QueryCondition& condition);
    void manual(bool on);
    std::string expression() const;

    const QueryBuilder& builder_;
    const runtime::ExpressionBindings& bindings_;
    std::string& filter_;
    std::vector<QueryCondition> conditions_;
    bool manual_ = false;
    Ui::QueryWizard form_;
};

// Runs the dialog on the caller's thread; true when the user finished with a checked filter (empty: every row).
bool RunQueryWizard(const QueryBuilder& builder, const runtime::ExpressionBindings& bindings, std::string& filter);

} // namespace print
