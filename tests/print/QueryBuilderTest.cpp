// The query dialog's logic over a real SCHEDULE file: conditions made into filter expressions that the list's
// evaluator runs, the rows they pass, the expression read back into the same conditions, every offered choice
// matching a stored word, and clear messages for values and expressions that cannot filter.

#include "ScheduleQuery.h"

#include "print/QueryWizardTexts.h"

#include <gtest/gtest.h>

namespace {

using namespace print;
using printtest::ScheduleQueryTest;
using enum QueryOperator;

// Makes one condition with the defaults used by most cases: joined with And, case ignored. The
// join ties a condition to the one before it, so it has no effect on the text of the first.
QueryCondition q(std::size_t field, QueryOperator op, std::string value = {}, std::string value2 = {},
                 QueryJoin join = QueryJoin::And, bool caseSensitive = false) {
    return QueryCondition{field, op, std::move(value), std::move(value2), join, caseSensitive};
}

// Positions in the list that builder.Fields() returns; they have to follow its order, or the cases
// would test other fields than they name.
constexpr std::size_t Type = 0, Description = 1, Date = 2, Every = 3, Disabled = 4, Shift = 5;

TEST_F(ScheduleQueryTest, ConditionsBecomeExpressionsThatFilterTheStoredRows) {
    struct Case {
        std::vector<QueryCondition> conditions;
        std::string expression;
        // Compared including their order, so each list must name its rows in the order in which
        // filtered returns them, with "backup laptop" after "Reports".
        std::vector<std::string> rows;
    };
    const QueryJoin Or = QueryJoin::Or;
    // Text is compared in upper case on both sides unless the condition is case sensitive.
    // INSTRING gives a position: above 0 means contained, exactly 1 means at the beginning. An
    // apostrophe in a value is doubled inside the quotes. Dates are entered as day/month/year and
    // compared as day numbers: 22/03/2000 becomes 72768 and the next day 72769, and Between
    // includes both ends. Empty means 0 for a number and '' for a text.
    const std::vector<Case> cases = {
        {{}, "", {"Backup the office", "Call Anna's office", "Dentist", "Reports", "backup laptop"}},
        {{q(Type, Equals, "Run Program")},
         "(UPPER(SCH:TaskType) = UPPER('Run Program'))",
         {"Backup the office", "Reports"}},
        {{q(Type, NotEqual, "Run Program")},
         "(UPPER(SCH:TaskType) <> UPPER('Run Program'))",
         {"Call Anna's office", "Dentist", "backup laptop"}},
        {{q(Description, Contains, "office")},
         "(INSTRING(UPPER('office'), UPPER(SCH:Description), 1, 1) > 0)",
         {"Backup the office", "Call Anna's office"}},
        {{q(Description, BeginsWith, "backup")},
         "(INSTRING(UPPER('backup'), UPPER(SCH:Description), 1, 1) = 1)",
         {"Backup the office", "backup laptop"}},
        {{q(Description, BeginsWith, "backup", "", QueryJoin::And, true)},
         "(INSTRING('backup', SCH:Description, 1, 1) = 1)",
         {"backup laptop"}},
        {{q(Description, Equals, "Call Anna's office")},
         "(UPPER(SCH:Description) = UPPER('Call Anna''s office'))",
         {"Call Anna's office"}},
        {{q(Date, Greater, "22/03/2000")}, "(SCH:Date > 72768)", {"Call Anna's office", "Dentist"}},
        {{q(Date, Less, "22/03/2000")}, "(SCH:Date < 72768)", {"backup laptop"}},
        {{q(Date, Between, "22/03/2000", "23/03/2000")},
         "(SCH:Date >= 72768 AND SCH:Date <= 72769)",
         {"Backup the office", "Call Anna's office", "Reports"}},
        {{q(Every, Greater, "10")}, "(SCH:Every > 10)", {"Reports", "backup laptop"}},
        {{q(Every, IsEmpty)}, "(SCH:Every = 0)", {"Dentist"}},
        {{q(Shift, IsEmpty)}, "(SCH:ShiftType = '')", {"Reports"}},
        {{q(Disabled, IsChecked)}, "(SCH:Disabled <> 0)", {"Dentist", "Reports"}},
        {{q(Type, Equals, "Run Program"), q(Disabled, IsNotChecked)},
         "(UPPER(SCH:TaskType) = UPPER('Run Program')) AND (SCH:Disabled = 0)",
         {"Backup the office"}},
        // AND binds closer than OR: the first two together, or the third.
        {{q(Type, Equals, "Run Program"), q(Disabled, IsNotChecked), q(Type, Equals, "None", "", Or)},
         "(UPPER(SCH:TaskType) = UPPER('Run Program')) AND (SCH:Disabled = 0) OR (UPPER(SCH:TaskType) = UPPER('None'))",
         {"Backup the office", "Dentist"}},
        {{q(Shift, Equals, "Previous day"), q(Shift, Equals, "Next day", "", Or)},
         "(UPPER(SCH:ShiftType) = UPPER('Previous day')) OR (UPPER(SCH:ShiftType) = UPPER('Next day'))",
         {"Call Anna's office", "Dentist"}},
    };
    for (const Case& c : cases) {
        std::string problem;
        const std::optional<std::string> expression = builder.Expression(c.conditions, problem);
        // Stops the test here, because the lines below dereference the expression.
        ASSERT_TRUE(expression) << problem;
        SCOPED_TRACE(*expression);
        EXPECT_EQ(*expression, c.expression);
        // Check returns an error object that tests true when something is wrong, so false means
        // that the expression can run with these bindings.
        EXPECT_FALSE(QueryBuilder::Check(*expression, bindings));
        EXPECT_EQ(filtered(*expression), c.rows);
        // Stored as the list's filter text and read back into the dialog, it is the same query.
        const auto parsed = builder.Parse(*expression);
        ASSERT_TRUE(parsed);
        // Whole conditions are compared, so the text alone must give back the operator, the join
        // and the case setting. The day number 72768 has to become "22/03/2000" again, a doubled
        // apostrophe a single one, and a missing UPPER around INSTRING a case sensitive condition.
        EXPECT_EQ(*parsed, c.conditions);
    }
}

TEST_F(ScheduleQueryTest, EveryChoiceOfferedComparesTheWordThatIsStored) {
    for (std::size_t field : {Type, Shift}) {
        for (const QueryChoice& choice : builder.Fields()[field].choices) {
            SCOPED_TRACE(choice.caption);
            // The dialog hands over what the user picked: the caption.
            const QueryCondition picked =
                q(field, Equals, builder.StoredValue(field, choice.caption), "", QueryJoin::And, true);
            std::string problem;
            const auto expression = builder.Expression({picked}, problem);
            ASSERT_TRUE(expression) << problem;
            // Needs at least one row in the file for every choice, so a new choice also needs a
            // row that stores it.
            EXPECT_FALSE(filtered(*expression).empty()) << *expression;
            // The way back: the stored word must be shown to the user as its caption again.
            EXPECT_NE(builder.Describe(picked, true).find("'" + choice.caption + "'"), std::string::npos);
        }
    }
}

TEST_F(ScheduleQueryTest, ConditionsReadAsTheDialogListsThem) {
    SetQueryWizardTexts();
    // The stored word "None" is shown by its caption, 'Reminder Only'. The second argument marks
    // the first condition in the list, which is written without AND or OR in front.
    EXPECT_EQ(builder.Describe(q(Type, Equals, "None"), true),
              "Basic - Task Type (Message/Program/Both/Reminder) Is Equal To 'Reminder Only'");
    EXPECT_EQ(builder.Describe(q(Date, Between, "22/03/2000", "23/03/2000", QueryJoin::Or), false),
              "OR Basic - Next Date to Perform Task Is Between 22/03/2000 and 23/03/2000");
    EXPECT_EQ(builder.Describe(q(Disabled, IsNotChecked), false),
              "AND Option - Do not perform this task (True/False) Is NOT Checked");
}

TEST_F(ScheduleQueryTest, AValueThatDoesNotFitItsFieldOrAnExpressionThatCannotRunIsReportedClearly) {
    struct Bad {
        QueryCondition condition;
        std::string problem;
    };
    // Each message begins with the field's caption, so the user can see which condition to
    // correct. Between needs both values, and a field that is only checked or not checked refuses
    // a comparison with a value.
    const Bad values[] = {
        {q(Every, Greater, "ten"), "Every - Number of seconds/minutes/hours/etc.: 'ten' is not a number."},
        {q(Date, Equals, "32/13/2000"), "Basic - Next Date to Perform Task: '32/13/2000' is not a date."},
        {q(Date, Between, "22/03/2000", ""), "Basic - Next Date to Perform Task: enter a value."},
        {q(Type, Greater, ""), ""}, // an empty text is a value like any other
        {q(Disabled, Equals, "1"), "Option - Do not perform this task (True/False): Is Equal To does not apply."},
    };
    for (const Bad& bad : values) {
        std::string problem;
        const auto expression = builder.Expression({bad.condition}, problem);
        EXPECT_EQ(problem, bad.problem);
        // One column decides both expectations: an expression must come back exactly when no
        // problem is expected.
        EXPECT_EQ(expression.has_value(), bad.problem.empty());
    }

    // The first expression uses a field the bindings do not know, and the message has to name it.
    // The other two break off before they are complete.
    const std::pair<std::string, std::string> expressions[] = {
        {"SCH:Nonsense = 1", "Nonsense"},
        {"(SCH:Date >", ""},
        {"UPPER(SCH:Description", ""},
    };
    for (const auto& [text, named] : expressions) {
        const runtime::ExpressionError error = QueryBuilder::Check(text, bindings);
        EXPECT_TRUE(error) << text;
        EXPECT_NE(error.describe().find(named), std::string::npos) << error.describe();
    }
    // Expressions typed by hand are not conditions the dialog can list, and a text that is no query is refused.
    EXPECT_FALSE(builder.Parse("SCH:Date = TODAY()"));
    // The form is one that the dialog writes itself, so it is the unknown field that makes this
    // fail.
    EXPECT_FALSE(builder.Parse("(SCH:Unknown = 1)"));
    // Both sides have the form of conditions, but a join is either AND or OR; the whole text is
    // refused rather than read in part.
    EXPECT_FALSE(builder.Parse("(UPPER(SCH:TaskType) = UPPER('x')) XOR (SCH:Disabled = 0)"));
}

} // namespace
