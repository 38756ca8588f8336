/*
 * Compiles sort orders, which are comma-separated expressions with an optional sign each, and
 * checks their parts, their error positions and the row order they produce. Compiling yields the
 * components; key() then evaluates them against the record the fixture currently holds, and
 * compare() ranks two such keys with the directions applied. Errors from either stage are read
 * through error(), with a position counted in the whole order text.
 */
#include "ExpressionFixture.h"

#include "runtime/OrderExpression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using expressiontest::ExpressionFixture;
using expressiontest::today;
using runtime::OrderExpression;

// The second base supplies the bindings, the clock and the task record. An order reads that record
// when key() is called, not when it is compiled.
class OrderExpressionTest : public ::testing::Test, public ExpressionFixture {
protected:
    OrderExpression compile(const std::string& text) { return OrderExpression::compile(text, bindings, &clock); }
};

TEST_F(OrderExpressionTest, ComponentsWithTheirDirections) {
    struct Case {
        std::string order;
        std::vector<std::string> texts;
        std::vector<bool> descending;
        std::vector<std::size_t> positions;
    };
    // A position is the zero-based offset of the component's text, past its sign and blanks. In
    // "+SCH:Date,-SCH:Time" the comma is at 9 and the minus at 10, so the second component starts
    // at 11.
    const std::vector<Case> cases = {
        {"+SCH:Date,-SCH:Time", {"SCH:Date", "SCH:Time"}, {false, true}, {1, 11}},
        {"SCH:Date", {"SCH:Date"}, {false}, {0}},
        {"-UPPER(SCH:Description)", {"UPPER(SCH:Description)"}, {true}, {1}},
        {" + SCH:Category , - SCH:Date ", {"SCH:Category", "SCH:Date"}, {false, true}, {3, 20}},
        // Commas inside parentheses and text constants belong to the component.
        {"INSTRING(',',SCH:Description,1,1),-SCH:Date",
         {"INSTRING(',',SCH:Description,1,1)", "SCH:Date"},
         {false, true},
         {0, 35}},
        {"'a,''b' & SCH:Category", {"'a,''b' & SCH:Category"}, {false}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        OrderExpression order = compile(c.order);
        ASSERT_TRUE(order.valid()) << order.error().describe();
        ASSERT_EQ(order.components().size(), c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(order.components()[i].text, c.texts[i]);
            EXPECT_EQ(order.components()[i].descending, c.descending[i]);
            EXPECT_EQ(order.components()[i].position, c.positions[i]);
            EXPECT_TRUE(order.components()[i].expression.valid());
        }
    }
}

TEST_F(OrderExpressionTest, ErrorsGiveTheirPositionInTheWholeOrder) {
    struct Case {
        std::string order;
        std::size_t position;
        std::string message;
    };
    // A missing part is reported where it was expected: the second comma of ",," at 10, or the end
    // of the text, as with the unclosed UPPER at 33.
    const std::vector<Case> cases = {
        {"", 0, "The order is empty"},
        {"  ", 2, "The order is empty"},
        {"+SCH:Date,,-SCH:Time", 10, "Empty sort component"},
        {"+SCH:Date,-", 11, "Empty sort component"},
        {"+SCH:Date,", 10, "Empty sort component"},
        {"+SCH:Date,-SCH:Tim", 11, "Unknown name SCH:Tim"},
        {"+SCH:Date, -UPPER(SCH:Description", 33, "Missing closing parenthesis"},
        {"-SCH:Date SCH:Time", 10, "Expected an operator instead of 'SCH:Time'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        OrderExpression order = compile(c.order);
        EXPECT_FALSE(order.valid());
        // One bad component voids the whole order; good ones before it are not kept.
        EXPECT_TRUE(order.components().empty());
        EXPECT_EQ(order.error().position, c.position);
        EXPECT_EQ(order.error().message, c.message);
        EXPECT_FALSE(order.key().has_value());
    }
}

TEST_F(OrderExpressionTest, KeysSortRowsByEveryComponentInItsDirection) {
    struct Row {
        std::int32_t date;
        const char* description;
    };
    const std::vector<Row> rows = {
        {today, "beta"}, {today + 1, "Alpha"}, {today, "alpha"}, {today + 1, "Gamma"}, {today, "Beta"},
    };
    OrderExpression order = compile("-SCH:Date,+UPPER(SCH:Description),SCH:Description");
    ASSERT_TRUE(order.valid()) << order.error().describe();
    std::vector<std::pair<OrderExpression::Key, int>> keyed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The record must be filled before key() is called, as the key takes its values from it.
        setTask(rows[i].date, 0, "", rows[i].description, "");
        auto key = order.key();
        ASSERT_TRUE(key.has_value()) << order.error().describe();
        keyed.emplace_back(*key, static_cast<int>(i));
    }
    // Rows 0 and 4 tie on date and on "BETA". A stable sort would leave 0 before 4, so the
    // expected 4, 0 shows that the third component took part.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const auto& a, const auto& b) { return order.compare(a.first, b.first) < 0; });
    std::vector<int> sorted;
    for (const auto& k : keyed)
        sorted.push_back(k.second);
    // Later days first; within a day by description without regard to case, then upper case before lower.
    EXPECT_EQ(sorted, (std::vector<int>{1, 3, 2, 4, 0}));
}

TEST_F(OrderExpressionTest, AKeyThatCannotBeEvaluatedSaysWhere) {
    OrderExpression order = compile("SCH:Date, -SCH:Date/SCH:Time");
    ASSERT_TRUE(order.valid());
    setTask(today, 0, "", "", "");
    EXPECT_FALSE(order.key().has_value());
    EXPECT_EQ(order.error().message, "Division by zero");
    // Offset 19 is the slash of the second component, counted from the start of the order.
    EXPECT_EQ(order.error().position, 19u);
    // A failed evaluation leaves the compiled order usable, so the next record can still give a
    // key.
    EXPECT_TRUE(order.valid());
    task.Time = 100;
    EXPECT_TRUE(order.key().has_value());
}

} // namespace
