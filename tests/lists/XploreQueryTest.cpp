/*
 * Checks how a filter event on a cell becomes a limit text and how the limits held by a query
 * become one filter expression. LimitFor builds the text with its prefix characters, LimitOf tells
 * which limit of the field the event fills, SetLimit stores the text under the field name, and
 * Expression renders the stored limits joined by AND. The tests work on strings alone, without a
 * file or a window.
 */
#include "lists/XploreQuery.h"

#include "lists/XploreEvents.h"

#include <gtest/gtest.h>

namespace {

using lists::QueryLimit;
using lists::XploreQuery;
namespace event = lists::event;

TEST(XploreQueryTest, EachFilterItemSetsItsLimitWithItsPrefixes) {
    struct Case {
        int event;
        ui::ListValue value;
        bool upper;
        bool filterEqual;
        QueryLimit limit;
        std::string text;
        std::string expression;
    };
    const Case cases[] = {
        {event::FilterEqual, ui::ListValue::Text("Smith  "), true, false, QueryLimit::Equal, "^Smith",
         "(UPPER(PEO:Name) = UPPER('Smith'))"},
        {event::FilterEqual, ui::ListValue::Text("Smith"), false, true, QueryLimit::Equal, "Smith",
         "(PEO:Name = 'Smith')"},
        {event::FilterNotEqual, ui::ListValue::Text("O'Hara"), true, false, QueryLimit::Equal, "~^O'Hara",
         "(UPPER(PEO:Name) <> UPPER('O''Hara'))"},
        {event::FilterLess, ui::ListValue::Text("M"), false, false, QueryLimit::Upper, "M", "(PEO:Name < 'M')"},
        {event::FilterLess, ui::ListValue::Text("M"), true, true, QueryLimit::Upper, "=^M",
         "(UPPER(PEO:Name) <= UPPER('M'))"},
        {event::FilterGreater, ui::ListValue::Text("M"), false, true, QueryLimit::Lower, "=M", "(PEO:Name >= 'M')"},
        // A value that begins with a prefix character is still the value.
        {event::FilterEqual, ui::ListValue::Text("~=^x"), false, false, QueryLimit::Equal, "~=^x",
         "(PEO:Name = '~=^x')"},
        // A blank cell filters for the blank rows.
        {event::FilterEqual, ui::ListValue::Text(""), false, false, QueryLimit::Equal, "", "(PEO:Name = '')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(XploreQuery::LimitOf(c.event), c.limit);
        XploreQuery query;
        // The options travel inside the limit text as prefixes: ^ compares without regard to case,
        // = includes the bound and ~ negates. FilterLess on M with both flags set gives =^M, which
        // Expression renders as UPPER(PEO:Name) <= UPPER('M').
        query.SetLimit("PEO:Name", false, c.limit, XploreQuery::LimitFor(c.event, c.value, c.upper, c.filterEqual));
        // The name is asked for in lower case although it was stored as PEO:Name, so the lookup
        // has to ignore case.
        EXPECT_EQ(query.Limit("peo:name", c.limit), c.text);
        EXPECT_EQ(query.Expression(), c.expression);
    }
}

TEST(XploreQueryTest, LimitsOfSeveralFieldsJoinAndASecondLimitReplacesTheFirst) {
    XploreQuery query;
    EXPECT_TRUE(query.Empty());
    EXPECT_EQ(query.Expression(), "");
    const auto limit = [](int e, ui::ListValue v, bool upper = true, bool equal = false) {
        return XploreQuery::LimitFor(e, v, upper, equal);
    };
    query.SetLimit("PEO:Score", true, QueryLimit::Lower, limit(event::FilterGreater, ui::ListValue::Number(10)));
    query.SetLimit("PEO:Score", true, QueryLimit::Upper,
                   limit(event::FilterLess, ui::ListValue::Number(99.5), true, true));
    query.SetLimit("PEO:Team", false, QueryLimit::Equal, limit(event::FilterEqual, ui::ListValue::Text("T1")));
    // A number compares as a number whatever the case setting.
    EXPECT_EQ(query.Expression(), "(PEO:Score > 10) AND (PEO:Score <= 99.5) AND (UPPER(PEO:Team) = UPPER('T1'))");
    // Same field and same limit, so this text takes the place of the one for T1. The two Score
    // limits differ in kind and therefore stay side by side.
    query.SetLimit("PEO:Team", false, QueryLimit::Equal, limit(event::FilterNotEqual, ui::ListValue::Text("T2")));
    EXPECT_EQ(query.Expression(), "(PEO:Score > 10) AND (PEO:Score <= 99.5) AND (UPPER(PEO:Team) <> UPPER('T2'))");
    // Only Lower and Upper were set for Score; a limit that was not set reads as an empty text.
    EXPECT_EQ(query.Limit("PEO:Score", QueryLimit::Equal), "");
    query.Reset();
    EXPECT_TRUE(query.Empty());
    EXPECT_EQ(query.Expression(), "");
}

} // namespace
