/*
 * Compiles small expressions of the kind used as list filters and checks their values, their
 * errors and what running them costs. The fixture supplies the task record, the other variables,
 * the clock and the bindings that tie names to them; a test changes a variable and the compiled
 * expression reads it afresh at its next run. Many tests are tables run through one loop: compile,
 * check valid(), then call evaluate() for a value or test() for true or false. An error can come
 * from compiling or from a run, and both are read through error().
 */
#include "AllocationCounter.h"
#include "ExpressionFixture.h"

#include "runtime/Expression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using expressiontest::ExpressionFixture;
using expressiontest::today;
using runtime::Expression;
using runtime::ExpressionValue;

// The wanted result of one case. isText selects which of the two other fields is compared; the
// unused one stays 0 or empty and is ignored.
struct Expected {
    bool isText;
    double number;
    std::string text;
};
Expected number(double n) {
    return {false, n, {}};
}
Expected text(std::string t) {
    return {true, 0, std::move(t)};
}

// One row of a value table: the source text, which also labels a failure, and the result it must
// give.
struct ValueCase {
    std::string expression;
    Expected expected;
};

class ExpressionTest : public ::testing::Test, public ExpressionFixture {
protected:
    // The values the tables rely on. The message ends in blanks on purpose, so that SCH:Message
    // shows they are dropped when a field is read.
    void SetUp() override {
        setTask(today, 360001, "Backup", "Weekly backup", "Run Program");
        task.Skipped = 1;
        message = "Remember the tapes   ";
        filterCategory = "Backup";
    }

    // Compiles and evaluates each case against the fixture's current variables. A failed ASSERT
    // returns from this helper, so the remaining cases of that table are skipped while the calling
    // test goes on.
    void expectValues(const std::vector<ValueCase>& cases) {
        for (const ValueCase& c : cases) {
            SCOPED_TRACE(c.expression);
            Expression e = compile(c.expression);
            ASSERT_TRUE(e.valid()) << e.error().describe();
            std::optional<ExpressionValue> value = e.evaluate();
            ASSERT_TRUE(value.has_value()) << e.error().describe();
            // The kind is checked apart from the value: 5 and '5' would look alike after
            // conversion, yet they compare differently inside an expression.
            EXPECT_EQ(value->isText(), c.expected.isText);
            if (c.expected.isText)
                EXPECT_EQ(value->toString(), c.expected.text);
            else
                EXPECT_DOUBLE_EQ(value->toNumber(), c.expected.number);
        }
    }
};

// Cases are chosen so that a wrong grouping changes the result: 2-3-4 is -5 from the left but
// would be 3 from the right. The remainder keeps the sign of its left side, so -7%3 is -1 and not
// 2. A hexadecimal constant ends in h and here starts with a digit, so 0FFh is a number and not a
// name.
TEST_F(ExpressionTest, ConstantsAndArithmetic) {
    expectValues({
        {"42", number(42)},
        {"3.5", number(3.5)},
        {".5", number(0.5)},
        {"0FFh", number(255)},
        {"'it''s'", text("it's")},
        {"''", text("")},
        {"1+2*3", number(7)},
        {"(1+2)*3", number(9)},
        {"2-3-4", number(-5)},
        {"10/4", number(2.5)},
        {"7%3", number(1)},
        {"-7%3", number(-1)},
        {"-2*-3", number(6)},
        {"--2", number(2)},
        {"+'5'", number(5)},
        {"'3'+'4'", number(7)},
        {"'abc'+1", number(1)},
        {"' 1,200 '+1", number(1201)}, // texts read as the pictures read plain numbers
    });
}

// The & binds more loosely than +, so 'Total: '&1+2 first adds to 3 and then joins. Numbers are
// written with 15 significant digits: 1/3 gives fifteen threes, and 0.1+0.2 gives 0.3 without the
// rounding tail of the binary sum.
TEST_F(ExpressionTest, ConcatenationWritesNumbersAsText) {
    expectValues({
        {"'a'&'b'", text("ab")},
        {"'Total: '&1+2", text("Total: 3")},
        {"1&2", text("12")},
        {"2.5&''", text("2.5")},
        {"1/3&''", text("0.333333333333333")},
        {"0.1+0.2&''", text("0.3")},
        {"-1&''", text("-1")},
        {"SCH:Date&''", text("72768")},
        {"'x'&SCH:Description&'y'", text("xWeekly backupy")},
    });
}

// How two operands compare depends on their kinds, so '10'<'9' holds by its first character while
// '10'<9 fails by value. In the last case, 1<2=1 is (1<2)=1, which is 1; grouped from the right it
// would be 1<(2=1), or 1<0, which is 0.
TEST_F(ExpressionTest, ComparisonsOfTextsAndNumbers) {
    expectValues({
        {"'abc'='abc   '", number(1)}, // trailing blanks do not count
        {"' abc'='abc'", number(0)},   // leading ones do
        {"'abc'<'abd'", number(1)},
        {"'A'='a'", number(0)},
        {"'10'<'9'", number(1)}, // two texts compare as texts
        {"'10'<9", number(0)},   // a text and a number as numbers
        {"' 5 '=5", number(1)},
        {"'abc'=0", number(1)}, // a text that is no number reads as 0
        {"1<>2", number(1)},
        {"1~=1", number(0)},
        {"2~<1", number(1)},
        {"2~>1", number(0)},
        {"1=<1", number(1)},
        {"2=>3", number(0)},
        {"2>=2", number(1)},
        {"1<2=1", number(1)}, // comparisons read left to right
    });
}

// The precedence cases tell the groupings apart: NOT 1=2 gives 1, but (NOT 1)=2 would compare 0
// with 2 and give 0. Truth of a text depends on its being blank and not on its number, so '0' is
// true although it equals 0 in a comparison. The two 1/0 cases would end in an error if the right
// side were evaluated.
TEST_F(ExpressionTest, LogicAndPrecedence) {
    expectValues({
        {"1 AND 0", number(0)},
        {"1 or 0", number(1)},
        {"1 Xor 1", number(0)},
        {"NOT 0", number(1)},
        {"~1", number(0)},
        {"NOT 1=2", number(1)},      // NOT takes the whole comparison
        {"NOT 0 AND 0", number(0)},  // but not the AND
        {"1 OR 1 AND 0", number(1)}, // AND before OR
        {"0 OR 1 XOR 1", number(0)}, // OR and XOR left to right
        {"'x' AND ' '", number(0)},  // a blank text is false
        {"'0' AND 1", number(1)},    // any other text is true
        {"0 AND 1/0", number(0)},    // the second term is never reached
        {"1 OR 1/0", number(1)},
    });
}

// Names are found whatever their case and give the variable's current value. GLO:Category is empty
// because SetUp does not fill it, which shows that an empty variable is a valid value and not an
// unknown name.
TEST_F(ExpressionTest, BoundNamesInAnyCase) {
    expectValues({
        {"SCH:Date", number(today)},
        {"sch:date", number(today)},
        {"Sch:Time", number(360001)},
        {"SCH:Skipped", number(1)},
        {"SCH:Description", text("Weekly backup")},
        {"SCH:Message", text("Remember the tapes")},
        {"SelectedDay", number(today)},
        {"Filter:Category", text("Backup")},
        {"LOC:Summary", text("Backup: Weekly backup")},
        {"GLO:Category", text("")},
    });
}

// Positions start at 1 and count characters, so 'é' has length 1. A negative start in SUB counts
// from the end: -2 in 'abcdef' is the 'e'. INSTRING takes the step and then the start; without a
// step, 'bc' is tried at 1, 3 and 5 of 'abcabc' and matches on the third try, so the result is 3
// and not 5. CHOOSE falls back on its last choice when the number is too high, and takes a
// condition as first for true, second for false.
TEST_F(ExpressionTest, Functions) {
    expectValues({
        {"UPPER('abcé')", text("ABCÉ")},
        {"LOWER('ABCÉ')", text("abcé")},
        {"UPPER(12)", text("12")},
        {"CLIP('ab  ')", text("ab")},
        {"CLIP(5)", text("5")},
        {"LEN('ab  ')", number(4)},
        {"LEN(CLIP('ab  '))", number(2)},
        {"LEN('é')", number(1)},
        {"LEN(SCH:Description)", number(13)},
        {"LEFT('  ab')", text("ab")},
        {"LEFT('  ab',4)", text("ab  ")},
        {"LEFT(12345,3)", text("123")},
        {"LEFT(7,3)", text("7  ")},
        {"SUB('abcdef',2,3)", text("bcd")},
        {"SUB('abcdef',-2,2)", text("ef")},
        {"SUB('abc',2,10)", text("bc")},
        {"SUB('abc',5,1)", text("")},
        {"SUB('héllo',2,2)", text("él")},
        {"SUB(SCH:Date,1,2)", text("72")},
        {"INSTRING('c','abcabc',1,1)", number(3)},
        {"INSTRING('c','abcabc',1,4)", number(6)},
        {"INSTRING('bc','abcabc')", number(3)}, // steps of the needle's length: the third step
        {"INSTRING('z','abc',1,1)", number(0)},
        {"INSTRING('a','abcabc',-1)", number(4)},
        {"INSTRING('é','aé',1,1)", number(2)},
        {"INSTRING(UPPER('BACKUP'),UPPER(SCH:Description),1,1)", number(8)},
        {"TODAY()", number(today)},
        {"today()+7", number(today + 7)},
        {"CLOCK()", number(expressiontest::tenOClock)},
        {"INLIST('b','a','b','c')", number(2)},
        {"INLIST('d','a','b')", number(0)},
        {"INLIST(2,'1','2')", number(2)},
        {"INLIST(SCH:TaskType,'Run Program','Both')", number(1)},
        {"INT(-3.7)", number(-3)},
        {"ABS(-2)", number(2)},
        {"CHOOSE(2,'a','b','c')", text("b")},
        {"CHOOSE(5,'a','b')", text("b")},
        {"CHOOSE(1>2,'yes','no')", text("no")},
        {"CHOOSE(1<2)", number(1)},
        {"BAND(12,10)", number(8)},
        {"BOR(12,10)", number(14)},
        {"BXOR(12,10)", number(6)},
        {"BAND(0A7A7A7h,0FFh)", number(0xA7)},
    });
}

// Today is March 22, 2000 here. AGE changes its unit with the distance: up to 60 days it counts
// days, then whole months up to 23, then whole years. Someone born on March 23, 1950 is still 49,
// one day before the birthday. With one argument, AGE counts to today.
TEST_F(ExpressionTest, DatesAndAges) {
    expectValues({
        {"DATE(3,22,2000)", number(today)},
        {"DATE(13,1,1999)=DATE(1,1,2000)", number(1)}, // month 13 is January of the next year
        {"DATE(3,0,2000)", number(today - 22)},        // day 0 is the last day of the month before
        {"DATE(1,1,1800)", number(0)},                 // before the first date: no date
        {"DAY(TODAY())", number(22)},
        {"MONTH(SCH:Date)", number(3)},
        {"YEAR(TODAY())", number(2000)},
        {"MONTH(0)", number(0)},
        {"AGE(DATE(3,3,1950),TODAY())", text("50 YRS")},
        {"AGE(DATE(3,3,1950))", text("50 YRS")},
        {"'Age: '&AGE(DATE(3,23,1950),TODAY())", text("Age: 49 YRS")},
        {"AGE(TODAY()-10,TODAY())", text("10 DAYS")},
        {"AGE(TODAY()-60)", text("60 DAYS")},
        {"AGE(TODAY()-61)", text("2 MOS")},
        {"AGE(DATE(3,23,1998))", text("23 MOS")},
        {"AGE(DATE(3,22,1998))", text("2 YRS")},
    });
}

// One expression that must fail, with the error it must report. Compile errors and evaluation
// errors share this form.
struct ErrorCase {
    std::string expression;
    // Counted from 0. An error at the end of the text stands at its length, so "1 +" gives 3.
    std::size_t position;
    std::string message;
};

// The position points at the offending token, except that a wrong number of arguments is reported
// at the function's name: SUB('a',1) gives 0. A function name without parentheses is looked up as
// a variable, hence the unknown name TODAY. The 400 nines exceed the largest double, about
// 1.8e308.
TEST_F(ExpressionTest, TextsThatAreNoExpressionGiveTheirPositionAndReason) {
    const std::vector<ErrorCase> cases = {
        {"", 0, "The expression is empty"},
        {"  ", 2, "The expression is empty"},
        {"1 +", 3, "Unexpected end of the expression"},
        {"(1+2", 4, "Missing closing parenthesis"},
        {"(1+2 3", 5, "Expected ')' instead of '3'"},
        {"1 2", 2, "Expected an operator instead of '2'"},
        {"SCH:Date TODAY()", 9, "Expected an operator instead of 'TODAY'"},
        {"1 )", 2, "Unexpected ')'"},
        {"SCH:Date = AND 1", 11, "Expected a value instead of 'AND'"},
        {"SCH:Datum = 1", 0, "Unknown name SCH:Datum"},
        {"TODAY = 1", 0, "Unknown name TODAY"},
        {"1 + FOO(1)", 4, "Unknown function FOO"},
        {"SUB('a',1)", 0, "SUB takes 3 arguments"},
        {"INSTRING('a')", 0, "INSTRING takes 2 to 4 arguments"},
        {"INLIST('a')", 0, "INLIST takes at least 2 arguments"},
        {"TODAY(1)", 0, "TODAY takes 0 arguments"},
        {"UPPER('a' 'b')", 10, "Expected ',' or ')' instead of ''b''"},
        {"UPPER('a'", 9, "Missing closing parenthesis"},
        {"x = 'abc", 4, "Text constant without its closing quote"},
        {"1 # 2", 2, "Unexpected character '#'"},
        {"'é' = é", 6, "Unexpected character 'é'"}, // positions count characters, not bytes
        {"12abc", 0, "Malformed number"},
        {"1 + 1.2.3", 4, "Malformed number"},
        {std::string(400, '9'), 0, "Number too large"},
        // Inside 200 parentheses, the next one is one too many.
        {std::string(300, '(') + "1" + std::string(300, ')'), 200, "The expression is nested too deeply"},
        // The 200th prefix operator, at position 199, is one too many.
        {std::string(300, '-') + "1", 199, "The expression is nested too deeply"},
        {std::string(300, '~') + "1", 199, "The expression is nested too deeply"},
    };
    // These checks are EXPECTs, so one wrong case does not hide those after it. An expression that
    // failed to compile must also yield no value when it is run, rather than a false that a caller
    // could take for an answer.
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.expression);
        Expression e = compile(c.expression);
        EXPECT_FALSE(e.valid());
        EXPECT_EQ(e.error().position, c.position);
        EXPECT_EQ(e.error().message, c.message);
        EXPECT_FALSE(e.evaluate().has_value());
        EXPECT_FALSE(e.test().has_value());
    }
}

// A chain without parentheses nests too, since each "+" takes the whole chain before it as its
// left side. The depth limit therefore has to count operators as well as parentheses and prefix
// signs.
TEST_F(ExpressionTest, AChainDeeperThanTheLimitIsRefusedAtItsOperator) {
    std::string chain = "1";
    for (int i = 0; i < 250; ++i)
        chain += "+1";
    Expression e = compile(chain);
    ASSERT_FALSE(e.valid());
    // The n-th "+" makes a node n + 1 deep; the 200th is the first too deep. It stands at 1 + 2 * 199.
    EXPECT_EQ(e.error().position, 399u);
    EXPECT_EQ(e.error().message, "The expression is nested too deeply");

    // 301 conditions, well past the depth at which the chain above is refused. Users can pick long
    // lists of alternatives, so a run of ORs must not use up the depth.
    std::string conditions = "SCH:Date=1";
    for (int i = 0; i < 300; ++i)
        conditions += " OR SCH:Date=1";
    EXPECT_TRUE(compile(conditions).valid()) << "a long list of alternatives is one node, not a deep chain";
}

// These expressions compile, because the fault depends on the values at run time. The position is
// that of the failing operator or function name: in the third case the "/" stands at 22. There the
// left condition is true, otherwise the AND would skip the division.
TEST_F(ExpressionTest, EvaluationErrorsGiveNoValueAndThePlace) {
    const std::vector<ErrorCase> cases = {
        {"1/0", 1, "Division by zero"},
        {"SCH:Date % (SelectedDay - SCH:Date) = 0", 9, "Division by zero"},
        {"SCH:Date=TODAY() AND 5/(SCH:Time-SCH:Time)>1", 22, "Division by zero"},
        {"INSTRING('a','abc',0,1)", 0, "INSTRING cannot search in steps of 0"},
        {"LEFT('a',2000000)", 0, "The text would be too long"},
        {"'Age: '&AGE(TODAY()+1)", 8, "AGE needs a date on or before the date it is counted to"},
        {"AGE(0)", 0, "AGE needs a date on or before the date it is counted to"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.expression);
        Expression e = compile(c.expression);
        ASSERT_TRUE(e.valid()) << e.error().describe();
        // The run has to come before the error is read, since it is the run that records it.
        EXPECT_FALSE(e.test().has_value());
        EXPECT_EQ(e.error().position, c.position);
        EXPECT_EQ(e.error().message, c.message);
    }
}

// One expression serves many rows, so an error on one must not stick. With Time 0 the division
// fails; with Time 50 the same object computes 100/50 = 2, which is greater than 1, and its error
// is empty again.
TEST_F(ExpressionTest, AnEvaluationErrorLastsOnlyForThatRow) {
    Expression e = compile("100/SCH:Time > 1");
    task.Time = 0;
    EXPECT_FALSE(e.test().has_value());
    EXPECT_EQ(e.error().message, "Division by zero");
    task.Time = 50;
    EXPECT_EQ(e.test(), std::optional<bool>(true));
    EXPECT_FALSE(e.error());
}

// Runs complete filters over a small list, as a browse or a report would: one compiled filter, one
// shared record, filled again for each row.
TEST_F(ExpressionTest, TheFiltersOfTheListsAndReportsSelectTheirRows) {
    struct Row {
        std::int32_t date;
        const char* category;
        const char* description;
        const char* taskType;
        std::uint8_t disabled;
        std::uint8_t completed;
    };
    // The dates sit on the edges of the ranges: today+6 is the last day inside a week and today+7
    // the first outside. Row 2 repeats the category of row 0 in lower case, to separate exact from
    // case-blind comparisons. Date 0 stands for no date.
    const std::vector<Row> rows = {
        {today, "Backup", "Weekly backup", "Run Program", 0, 0},          // 0
        {today - 1, "Home", "Water the plants", "Display Message", 0, 1}, // 1
        {today + 6, "backup", "Monthly BACKUP", "Both", 1, 0},            // 2
        {today + 7, "Home", "Call mother", "None", 0, 0},                 // 3
        {0, "Keys", "Paste address", "Hot Key", 0, 0},                    // 4
    };
    // The selected day, the list's category and the global category differ on purpose, so a filter
    // that read the wrong variable would select other rows.
    selectedDay = today - 1;
    filterCategory = "Home";
    runtime::setText(globalCategory, "Backup");
    dateFrom = today;
    dateTo = today + 6;

    struct FilterCase {
        std::string filter;
        // Indexes into rows, in ascending order, as the loop below collects them.
        std::vector<int> selected;
    };
    // A filter need not be a comparison: INSTRING gives 8 for "Weekly backup" and 9 for "Monthly
    // BACKUP", and a number other than 0 keeps the row.
    const std::vector<FilterCase> cases = {
        {"(SCH:Date=SelectedDay)", {1}},
        {"NOT(SCH:TaskType='Hot Key')", {0, 1, 2, 3}},
        {"~(SCH:Disabled OR SCH:Completed)", {0, 3, 4}},
        {"SCH:Completed", {1}},
        {"SCH:Disabled", {2}},
        {"SCH:Date=TODAY()", {0}},
        {"SCH:Date=TODAY()-1", {1}},
        {"SCH:Date=TODAY()+1", {}},
        {"SCH:Date>=TODAY() AND SCH:Date<TODAY()+7", {0, 2}},
        {"SCH:Date>=" + std::to_string(today - 1) + " AND SCH:Date<=" + std::to_string(today), {0, 1}},
        {"SCH:Category=Filter:Category", {1, 3}},
        {"Sch:Category=Glo:Category", {0}},
        {"Sch:Category=Glo:Category AND Sch:Date>=GLO:DateFrom AND Sch:Date<=GLO:DateTo", {0}},
        {"UPPER(SCH:Category) = UPPER(GLO:Category)", {0, 2}},
        {"INSTRING(UPPER('backup'),UPPER(SCH:Description),1,1)", {0, 2}},
        {"SUB(SCH:Description,1,4)='Call'", {3}},
        {"INLIST(SCH:TaskType,'Run Program','Both')", {0, 2}},
        {"MONTH(SCH:Date)=MONTH(TODAY())", {0, 1, 2, 3}}, // a task with no date is in no month
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.filter);
        Expression filter = compile(c.filter);
        ASSERT_TRUE(filter.valid()) << filter.error().describe();
        std::vector<int> selected;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            setTask(r.date, 0, r.category, r.description, r.taskType, r.disabled, r.completed);
            // An empty result means that the evaluation failed, which must not be mistaken for a
            // row that is filtered out.
            std::optional<bool> keep = filter.test();
            ASSERT_TRUE(keep.has_value()) << filter.error().describe();
            if (*keep)
                selected.push_back(static_cast<int>(i));
        }
        EXPECT_EQ(selected, c.selected);
    }
}

// One reading per run keeps TODAY() and CLOCK() consistent within it, even if midnight falls
// between two terms. The fixture's clock counts its readings: the first run uses three terms but
// adds 1, the second brings the count to 2.
TEST_F(ExpressionTest, TheClockIsReadOncePerEvaluationAndAgainForTheNext) {
    Expression e = compile("SCH:Date=TODAY() AND CLOCK()>0 AND TODAY()<>0");
    EXPECT_EQ(e.test(), std::optional<bool>(true));
    EXPECT_EQ(clock.readings, 1);
    clock.moment.date = today + 1; // midnight has passed: the same filter now moves with the date
    EXPECT_EQ(e.test(), std::optional<bool>(false));
    EXPECT_EQ(clock.readings, 2);
    EXPECT_EQ(compile("1=1").test(), std::optional<bool>(true));
    EXPECT_EQ(clock.readings, 2) << "an expression without TODAY or CLOCK never reads the clock";
}

// The bindings object is destroyed before the expression runs, so the compiled expression may not
// refer back to it. It still reads the bound variables themselves, so windowDay is declared
// outside the block and must outlive the runs.
TEST_F(ExpressionTest, BindingsFallBackOnTheirParentAndAreCopiedIntoTheExpression) {
    std::int32_t windowDay = today + 3;
    Expression e;
    {
        runtime::ExpressionBindings window(&bindings);
        window.bind("SelectedDay", &windowDay); // the window's own SelectedDay hides the wider one
        // SelectedDay comes from the window's bindings, SCH:Date from the parent. With windowDay
        // at today+3 the difference is 3.
        e = runtime::Expression::compile("SelectedDay - SCH:Date", window, &clock);
    }
    ASSERT_TRUE(e.valid()) << e.error().describe();
    EXPECT_EQ(e.evaluate()->toNumber(), 3);
    windowDay = today + 5; // read at every evaluation
    EXPECT_EQ(e.evaluate()->toNumber(), 5);

    // Unbinding ignores case as lookup does, so a later compile no longer finds the name.
    bindings.unbind("sch:date");
    Expression unbound = compile("SCH:Date");
    EXPECT_EQ(unbound.error().message, "Unknown name SCH:Date");
}

// fieldReference() recognises a bare field or UPPER of a bare field and gives the name as it was
// bound, not as it was typed. Anything computed gives nothing, even when the value would be the
// same, as with the added ''.
TEST_F(ExpressionTest, AFieldOrItsUpperCaseCanBeUsedDirectly) {
    auto field = compile("upper(sch:description)").fieldReference();
    ASSERT_TRUE(field.has_value());
    EXPECT_EQ(field->name, "SCH:Description");
    EXPECT_TRUE(field->upper);
    field = compile("SCH:Date").fieldReference();
    ASSERT_TRUE(field.has_value());
    EXPECT_EQ(field->name, "SCH:Date");
    EXPECT_FALSE(field->upper);
    EXPECT_FALSE(compile("SCH:Date+1").fieldReference().has_value());
    EXPECT_FALSE(compile("UPPER(SCH:Description&'')").fieldReference().has_value());
}

// Filters run once per row, so evaluation must reuse its buffers. The filters here cover joined,
// cut and upper-cased texts, which would be the likeliest to allocate.
TEST_F(ExpressionTest, EvaluatingRowAfterRowAllocatesNothing) {
    const std::vector<std::string> filters = {
        "SCH:Date>=TODAY() AND SCH:Date<TODAY()+7",
        "~(SCH:Disabled OR SCH:Completed) AND NOT(SCH:TaskType='Hot Key')",
        "INSTRING(UPPER('backup'),UPPER(SCH:Description),1,1)",
        "UPPER(SCH:Category) = UPPER(Filter:Category)",
        "SUB(SCH:Description,1,4) & SCH:Date = 'Week72768'",
        "LOC:Summary <> '' AND LEN(CLIP(SCH:Message)) > 3",
    };
    const char* descriptions[] = {"Weekly backup", "A much longer description of a task", "x"};
    for (const std::string& text : filters) {
        SCOPED_TRACE(text);
        Expression filter = compile(text);
        ASSERT_TRUE(filter.valid()) << filter.error().describe();
        // Dates repeat after 9 rows, categories after 2 and descriptions after 3, so 300 rows run
        // through the full set of 18 combinations many times. The second pass meets the same rows
        // as the first and needs no larger buffers.
        auto pass = [&] {
            int kept = 0;
            for (int i = 0; i < 300; ++i) {
                // This call lies within the counted stretch, so filling the record must not
                // allocate either.
                setTask(today + i % 9, i, i % 2 ? "Backup" : "Home", descriptions[i % 3], "Run Program");
                kept += filter.test().value_or(false) ? 1 : 0;
            }
            return kept;
        };
        pass(); // buffers grow to the longest row once
        long before = expressiontest::allocationCount();
        pass();
        EXPECT_EQ(expressiontest::allocationCount() - before, 0);
    }
}

} // namespace
