#pragma once
// The logic of the query dialog, without Qt: the fields a list offers for querying, the conditions a user builds
// over them (joined by AND and OR), the filter expression of the runtime's evaluator they make, and that
// expression read back into conditions, so a list stores a query as its filter text and the dialog edits it
// again later. A choice field offers captions and compares the word stored for the chosen one, so every choice
// offered can match a stored row.

#include "runtime/ExpressionBindings.h"
#include "runtime/ExpressionError.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace print {

enum class QueryFieldKind { Text, Number, Date, Time, YesNo };

struct QueryChoice {
    std::string caption; // what the dialog offers
    std::string stored;  // the word rows hold
};

struct QueryField {
    std::string label; // shown to the user
    std::string field; // the bound name the expression uses ("SCH:TaskType")
    QueryFieldKind kind = QueryFieldKind::Text;
    std::string picture;  // how a date or time is typed and shown ("@d6", "@t1"); numbers: empty
    std::size_t size = 0; // the bytes a text field holds (0: no limit): longer values are cut as stored ones are
    std::vector<QueryChoice> choices;
};

enum class QueryOperator {
    Equals,
    NotEqual,
    Contains,
    BeginsWith,
    Greater,
    Less,
    Between,
    IsEmpty,
    IsChecked,
    IsNotChecked
};
enum class QueryJoin { And, Or };

struct QueryCondition {
    std::size_t field = 0; // index into the field list
    QueryOperator op = QueryOperator::Equals;
    std::string value;               // as the user typed it; for a choice field the stored word
    std::string value2;              // the upper end of Between
    QueryJoin join = QueryJoin::And; // how it joins the conditions before it
    bool caseSensitive = false;      // texts: compare letters as typed

    bool operator==(const QueryCondition&) const = default;
};

class QueryBuilder {
public:
    explicit QueryBuilder(std::vector<QueryField> fields);

    const std::vector<QueryField>& Fields() const { return fields_; }
    // The operations a field of that kind offers, in the order the dialog lists them.
    static std::vector<QueryOperator> OperatorsFor(QueryFieldKind kind);
    static bool NeedsValue(QueryOperator op);

    // The stored word of a choice caption (the text itself when it names no choice).
    std::string StoredValue(std::size_t field, std::string_view typed) const;
    // The caption of a stored word (the word itself when no choice stores it).
    std::string Caption(std::size_t field, std::string_view stored) const;

    // The filter expression of the conditions (empty for none: every row); nothing, with the problem, when a
    // value does not fit its field (a number that is not one, a date that cannot be read).
    std::optional<std::string> Expression(const std::vector<QueryCondition>& conditions, std::string& problem) const;
    // One condition as the dialog lists it: "AND Basic - Task Type Is Equal To 'Start Program'".
    std::string Describe(const QueryCondition& condition, bool first) const;
    // Conditions from an expression this builder made; nothing when the text is another expression (the dialog
    // then offers it for editing by hand).
    std::optional<std::vector<QueryCondition>> Parse(std::string_view expression) const;

    // Whether an expression can filter the rows: compiled against the list's names. An empty one always can.
    static runtime::ExpressionError Check(std::string_view expression, const runtime::ExpressionBindings& bindings);

private:
    std::optional<std::string> condition(const QueryCondition& c, std::string& problem) const;
    std::optional<std::string> literal(const QueryField& field, std::string_view value, bool upper,
                                       std::string& problem) const;
    std::string shownValue(const QueryField& field, std::size_t index, std::string_view value) const;

    std::vector<QueryField> fields_;
};

// The name of an operation in the dialog.
std::string OperatorText(QueryOperator op);
// A text constant of the evaluator: in single quotes, a quote inside doubled.
std::string TextConstant(std::string_view text);

} // namespace print
