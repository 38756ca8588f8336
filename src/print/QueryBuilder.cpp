/*
 * Translates between a list of query conditions and a filter expression, in both directions.
 * Writing goes from Expression() through condition(), which fills a pattern with literals; reading
 * goes from Parse() through split() and match(), which compare the text with those same patterns.
 * Because pattern() serves both ways, whatever one direction writes the other can recognize, and
 * the two must be changed together. Failures while writing are reported through the problem text,
 * and failures while reading by an empty optional.
 */
#include "print/QueryBuilder.h"

#include "print/QueryWizardTexts.h"
#include "runtime/Expression.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"

#include <algorithm>
#include <cctype>

namespace print {

namespace {

// Where the values go in a condition's pattern.
constexpr char FirstValue = '\x01';
// Each marker is a single control character that does not occur in the fixed pattern text, so
// condition() can replace one position and match() can spot it by comparing one character.
constexpr char SecondValue = '\x02';

// These must stay in upper case, since split() raises the input to upper case before comparing it
// with them.
constexpr std::string_view AndWord = "AND";
constexpr std::string_view OrWord = "OR";
constexpr std::string_view BetweenText = "Is Between";
constexpr std::string_view IsEmptyText = "Is Empty";
constexpr std::string_view BetweenJoin = " and ";

// Strips leading blanks itself and leaves the end to runtime::clip. Only the space character
// counts as blank at the front.
std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return runtime::clip(text);
}

// Accepts an optional sign, digits and at most one point, with at least one digit required. So
// "-12.5" and ".5" pass, while "-", ".", "1.2.3" and "1e5" do not.
bool isNumber(std::string_view text) {
    text = trim(text);
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    bool digits = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

bool isText(const QueryField& field) {
    return field.kind == QueryFieldKind::Text;
}

// The condition with value markers: one pattern serves to write a condition and to read it back.
std::string pattern(const QueryField& field, QueryOperator op, bool caseSensitive) {
    // A comparison that ignores case wraps both the field and the value in UPPER. NAME with
    // Contains then becomes INSTRING(UPPER(value), UPPER(NAME), 1, 1) > 0.
    const bool upper = isText(field) && !caseSensitive;
    const std::string lhs = upper ? "UPPER(" + field.field + ")" : field.field;
    const std::string v = upper ? std::string("UPPER(") + FirstValue + ")" : std::string(1, FirstValue);
    const std::string w = upper ? std::string("UPPER(") + SecondValue + ")" : std::string(1, SecondValue);
    // match() compares these texts character by character, so changing even a space or the case of
    // a word makes expressions written before unreadable to Parse().
    switch (op) {
    case QueryOperator::Equals:
        return lhs + " = " + v;
    case QueryOperator::NotEqual:
        return lhs + " <> " + v;
    case QueryOperator::Contains:
        return "INSTRING(" + v + ", " + lhs + ", 1, 1) > 0";
    case QueryOperator::BeginsWith:
        return "INSTRING(" + v + ", " + lhs + ", 1, 1) = 1";
    case QueryOperator::Greater:
        return lhs + " > " + v;
    case QueryOperator::Less:
        return lhs + " < " + v;
    case QueryOperator::Between:
        return lhs + " >= " + v + " AND " + lhs + " <= " + w;
    case QueryOperator::IsEmpty:
        // The emptiness test uses the bare field, so it reads the same whatever the case setting
        // is.
        return field.field + (isText(field) ? " = ''" : " = 0");
    case QueryOperator::IsChecked:
        return field.field + " <> 0";
    case QueryOperator::IsNotChecked:
        return field.field + " = 0";
    }
    return {};
}

// A text constant ('...' with '' for a quote) or a number at the start of text; what it holds, and its length.
std::optional<std::pair<std::string, std::size_t>> readLiteral(std::string_view text) {
    // For 'O''Brien' the value is O'Brien and the length 10, counting the outer quotes and both
    // inner ones. The length is what the caller has to skip, not the size of the value.
    if (!text.empty() && text.front() == '\'') {
        std::string value;
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i] != '\'') {
                value += text[i];
                continue;
            }
            if (i + 1 < text.size() && text[i + 1] == '\'') {
                value += '\'';
                ++i;
                continue;
            }
            return std::make_pair(value, i + 1);
        }
        // The closing quote is missing, so this is no complete constant.
        return std::nullopt;
    }
    std::size_t length = 0;
    // A minus counts only in first place. The digits are returned as text without checking that
    // they form one number; "-5 AND" gives "-5" and length 2.
    while (length < text.size() && (std::isdigit(static_cast<unsigned char>(text[length])) || text[length] == '.' ||
                                    (length == 0 && text[length] == '-')))
        ++length;
    if (length == 0)
        return std::nullopt;
    return std::make_pair(std::string(text.substr(0, length)), length);
}

// The values of text when it is the pattern filled in; nothing when it is not.
std::optional<std::pair<std::string, std::string>> match(std::string_view pattern, std::string_view text) {
    std::pair<std::string, std::string> values;
    std::size_t at = 0;
    for (char c : pattern) {
        if (c == FirstValue || c == SecondValue) {
            auto literal = readLiteral(text.substr(at));
            if (!literal)
                return std::nullopt;
            (c == FirstValue ? values.first : values.second) = literal->first;
            at += literal->second;
        } else if (at < text.size() && text[at] == c) {
            ++at;
        } else {
            return std::nullopt;
        }
    }
    // Text left over means a longer expression, such as "AGE > 30 + 1", which the pattern does not
    // cover.
    if (at != text.size())
        return std::nullopt;
    return values;
}

// The conditions' texts and joins of "(a) AND (b) OR (c)"; nothing for any other shape.
std::optional<std::vector<std::pair<QueryJoin, std::string>>> split(std::string_view text) {
    std::vector<std::pair<QueryJoin, std::string>> parts;
    std::size_t at = 0;
    QueryJoin join = QueryJoin::And;
    auto skipBlanks = [&] {
        while (at < text.size() && text[at] == ' ')
            ++at;
    };
    skipBlanks();
    while (at < text.size()) {
        if (text[at] != '(')
            return std::nullopt;
        int depth = 0;
        bool quoted = false;
        std::size_t end = at;
        for (; end < text.size(); ++end) {
            const char c = text[end];
            // A doubled quote inside a constant flips the flag twice and so leaves it unchanged.
            // Parentheses inside quotes are not counted, while those of calls such as UPPER() are.
            if (c == '\'')
                quoted = !quoted;
            else if (!quoted && c == '(')
                ++depth;
            else if (!quoted && c == ')' && --depth == 0)
                break;
        }
        // The end was reached with a parenthesis or a quote still open.
        if (end >= text.size())
            return std::nullopt;
        parts.emplace_back(join, std::string(text.substr(at + 1, end - at - 1)));
        at = end + 1;
        skipBlanks();
        if (at >= text.size())
            break;
        auto word = [&](std::string_view w) {
            // The length test comes first so that the character after the word exists when it is
            // looked at. That character must be a blank, which keeps a longer word beginning with
            // AND from being taken for the join.
            if (text.size() - at <= w.size() || runtime::upper(text.substr(at, w.size())) != w ||
                text[at + w.size()] != ' ')
                return false;
            at += w.size();
            return true;
        };
        if (word(AndWord))
            join = QueryJoin::And;
        else if (word(OrWord))
            join = QueryJoin::Or;
        else
            return std::nullopt;
        skipBlanks();
    }
    return parts;
}

} // namespace

std::string OperatorText(QueryOperator op) {
    auto text = [](int number) {
        std::string shown = queryWizardTexts().Text(number);
        // A wording that is empty in the current texts falls back to the default, so an operator
        // is not shown blank for lack of a translation.
        return shown.empty() ? DefaultQueryWizardText(number) : shown;
    };
    switch (op) {
    case QueryOperator::Equals:
        return text(qwtext::IsEqualTo);
    case QueryOperator::NotEqual:
        return text(qwtext::IsNotEqualTo);
    case QueryOperator::Contains:
        return text(qwtext::Contains);
    case QueryOperator::BeginsWith:
        return text(qwtext::BeginsWith);
    case QueryOperator::Greater:
        return text(qwtext::IsGreaterThan);
    case QueryOperator::Less:
        return text(qwtext::IsLessThan);
    case QueryOperator::Between:
        return std::string(BetweenText);
    case QueryOperator::IsEmpty:
        return std::string(IsEmptyText);
    case QueryOperator::IsChecked:
        return text(qwtext::IsChecked);
    case QueryOperator::IsNotChecked:
        return text(qwtext::IsNotChecked);
    }
    return {};
}

QueryBuilder::QueryBuilder(std::vector<QueryField> fields) : fields_(std::move(fields)) {}

// This table rules both directions: condition() refuses an operator that is not listed for the
// field's kind, and Parse() does not look for it.
std::vector<QueryOperator> QueryBuilder::OperatorsFor(QueryFieldKind kind) {
    using enum QueryOperator;
    switch (kind) {
    case QueryFieldKind::Text:
        return {Equals, NotEqual, Contains, BeginsWith, Greater, Less, Between, IsEmpty};
    case QueryFieldKind::Number:
    case QueryFieldKind::Date:
    case QueryFieldKind::Time:
        return {Equals, NotEqual, Greater, Less, Between, IsEmpty};
    case QueryFieldKind::YesNo:
        return {IsChecked, IsNotChecked};
    }
    return {};
}

bool QueryBuilder::NeedsValue(QueryOperator op) {
    return op != QueryOperator::IsEmpty && op != QueryOperator::IsChecked && op != QueryOperator::IsNotChecked;
}

// Turns a choice's caption into the value it stands for, the reverse of Caption(). Both compare
// clipped texts and take the first match; a value without a matching choice, or a field number out
// of range, comes back unchanged.
std::string QueryBuilder::StoredValue(std::size_t field, std::string_view typed) const {
    if (field < fields_.size())
        for (const QueryChoice& choice : fields_[field].choices)
            if (runtime::clip(choice.caption) == runtime::clip(typed))
                return choice.stored;
    return std::string(typed);
}

std::string QueryBuilder::Caption(std::size_t field, std::string_view stored) const {
    if (field < fields_.size())
        for (const QueryChoice& choice : fields_[field].choices)
            if (runtime::clip(choice.stored) == runtime::clip(stored))
                return choice.caption;
    return std::string(stored);
}

std::optional<std::string> QueryBuilder::literal(const QueryField& field, std::string_view value, bool,
                                                 std::string& problem) const {
    switch (field.kind) {
    case QueryFieldKind::Text:
        // The text is fitted to the field before it is quoted, so the doubled quotes don't use up
        // the field's size. A size of zero sets no limit.
        return TextConstant(field.size > 0 ? runtime::fitUtf8(value, field.size) : value);
    case QueryFieldKind::Number:
        if (!isNumber(value)) {
            problem = field.label + ": '" + std::string(trim(value)) + "' is not a number.";
            return std::nullopt;
        }
        return runtime::plainNumber(runtime::readNumber(value));
    case QueryFieldKind::Date:
    case QueryFieldKind::Time: {
        // Dates and times are typed by the field's picture but compared as numbers, so the
        // expression receives the number. A result of zero or less is treated as unreadable input.
        const double stored = runtime::deformatPicture(trim(value), field.picture);
        if (stored <= 0) {
            problem = field.label + ": '" + std::string(trim(value)) + "' is not a " +
                      (field.kind == QueryFieldKind::Date ? "date." : "time.");
            return std::nullopt;
        }
        return runtime::plainNumber(stored);
    }
    case QueryFieldKind::YesNo:
        // The operators of a yes/no field have no value in their patterns, so condition() asks for
        // no literal here.
        break;
    }
    return std::string{};
}

std::optional<std::string> QueryBuilder::condition(const QueryCondition& c, std::string& problem) const {
    if (c.field >= fields_.size()) {
        problem = "The query names a field the list does not have.";
        return std::nullopt;
    }
    const QueryField& field = fields_[c.field];
    const std::vector<QueryOperator> offered = OperatorsFor(field.kind);
    // Checked before the pattern is filled, since pattern() itself would build a condition for any
    // pairing of kind and operator.
    if (std::find(offered.begin(), offered.end(), c.op) == offered.end()) {
        problem = field.label + ": " + OperatorText(c.op) + " does not apply.";
        return std::nullopt;
    }
    std::string text = pattern(field, c.op, c.caseSensitive);
    // Each marker occurs at most once in a pattern, and operators without values have none.
    // Between on AGE with 18 and 65 becomes "AGE >= 18 AND AGE <= 65" after two replacements.
    for (auto [marker, value] : {std::pair{FirstValue, &c.value}, std::pair{SecondValue, &c.value2}}) {
        const std::size_t at = text.find(marker);
        if (at == std::string::npos)
            continue;
        // An empty text is a valid value and becomes '', but an empty number, date or time has no
        // meaning and is refused.
        if (trim(*value).empty() && field.kind != QueryFieldKind::Text) {
            problem = field.label + ": enter a value.";
            return std::nullopt;
        }
        auto lit = literal(field, *value, !c.caseSensitive, problem);
        if (!lit)
            return std::nullopt;
        text.replace(at, 1, *lit);
    }
    return text;
}

std::optional<std::string> QueryBuilder::Expression(const std::vector<QueryCondition>& conditions,
                                                    std::string& problem) const {
    std::string expression;
    for (std::size_t n = 0; n < conditions.size(); ++n) {
        auto text = condition(conditions[n], problem);
        if (!text)
            return std::nullopt;
        // The first condition's join is ignored, as nothing stands before it.
        if (n > 0)
            expression += conditions[n].join == QueryJoin::Or ? " OR " : " AND ";
        // The parentheses keep the AND inside a Between condition together and give split() the
        // boundaries it cuts at. No conditions at all give an empty expression, which Parse()
        // reads back as an empty list.
        expression += "(" + *text + ")";
    }
    return expression;
}

std::string QueryBuilder::shownValue(const QueryField& field, std::size_t index, std::string_view value) const {
    // Text is shown by its caption and in quotes, so blanks and empty values can be seen; other
    // kinds appear as typed, without outer blanks.
    if (field.kind == QueryFieldKind::Text)
        return TextConstant(Caption(index, value));
    return std::string(trim(value));
}

// Builds the line a person reads, not the expression: a second condition may read "AND Age Is
// Between 18 and 65". A field number out of range gives an empty line instead of an error.
std::string QueryBuilder::Describe(const QueryCondition& c, bool first) const {
    if (c.field >= fields_.size())
        return {};
    const QueryField& field = fields_[c.field];
    std::string text;
    if (!first)
        text = std::string(c.join == QueryJoin::Or ? OrWord : AndWord) + " ";
    text += field.label + " " + OperatorText(c.op);
    if (NeedsValue(c.op))
        text += " " + shownValue(field, c.field, c.value);
    if (c.op == QueryOperator::Between)
        text += std::string(BetweenJoin) + shownValue(field, c.field, c.value2);
    return text;
}

// An empty list means there is no filter, while no value means the expression has a shape the
// builder can't show. One unrecognized condition rejects the whole expression, so no part of it is
// silently lost.
std::optional<std::vector<QueryCondition>> QueryBuilder::Parse(std::string_view expression) const {
    std::vector<QueryCondition> conditions;
    if (trim(expression).empty())
        return conditions;
    auto parts = split(expression);
    if (!parts)
        return std::nullopt;
    for (const auto& [join, text] : *parts) {
        std::optional<QueryCondition> found;
        // Fields are tried in list order and the first one whose pattern fits wins.
        for (std::size_t f = 0; f < fields_.size() && !found; ++f) {
            const QueryField& field = fields_[f];
            std::vector<QueryOperator> ops = OperatorsFor(field.kind);
            // "= 0" and "= ''" read as Is Empty rather than as a value.
            std::stable_partition(ops.begin(), ops.end(), [](QueryOperator op) { return !NeedsValue(op); });
            for (QueryOperator op : ops) {
                // The form that ignores case is tried first. Is Empty on a text field is written
                // alike in both forms, so it is read back as ignoring case.
                for (bool caseSensitive : {false, true}) {
                    if (caseSensitive && !isText(field))
                        continue;
                    auto values = match(pattern(field, op, caseSensitive), text);
                    if (!values)
                        continue;
                    QueryCondition c{f, op, values->first, values->second, join, caseSensitive};
                    if (field.kind == QueryFieldKind::Date || field.kind == QueryFieldKind::Time) {
                        // The expression holds dates and times as numbers; they are turned back
                        // into the field's picture so that condition() can read them again. The
                        // second value is empty except for Between and is then left alone.
                        for (std::string* v : {&c.value, &c.value2})
                            if (!v->empty())
                                *v = std::string(trim(runtime::formatPicture(runtime::readNumber(*v), field.picture)));
                    }
                    found = c;
                    break;
                }
                if (found)
                    break;
            }
        }
        if (!found)
            return std::nullopt;
        conditions.push_back(*found);
    }
    return conditions;
}

runtime::ExpressionError QueryBuilder::Check(std::string_view expression, const runtime::ExpressionBindings& bindings) {
    // An empty expression means no filter and passes without being compiled; a default-made error
    // is the answer for success here and below.
    if (trim(expression).empty())
        return {};
    runtime::Expression compiled = runtime::Expression::compile(expression, bindings);
    if (!compiled.valid())
        return compiled.error();
    return {};
}

// Doubles each quote so that the text can't end the constant early: O'Brien becomes 'O''Brien'.
// readLiteral() undoes exactly this, so the two must agree.
std::string TextConstant(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

} // namespace print
