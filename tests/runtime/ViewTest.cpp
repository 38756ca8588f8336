/*
 * Exercises runtime::View over a file of sample ITEMS rows: orders by key, file or field
 * expression, and the ranges, filters, spans, locators and pages built on them. Each test starts
 * from six samples, sets up a view and compares the row IDs it yields with a list given by hand or
 * by a formula. Tests and view meet in one buffer, item: range and locator values are put there
 * before a call, and Next and Previous load rows into it. The order is set first, since ranges,
 * spans and locators refer to its components.
 */
#include "runtime/View.h"
#include "StorageFixture.h"
#include "support/PackedField.h"

using testsupport::byValue;

using namespace storagetest;
using namespace runtime;

namespace {

class ViewTest : public StorageTest {
protected:
    void SetUp() override {
        createAndOpen(file);
        addSamples(file, item);
    }
    // Takes the IDs from the record images the rows carry, so item is neither read nor changed
    // here.
    std::vector<int> ids(const std::vector<View::Row>& rows) {
        std::vector<int> out;
        for (const View::Row& row : rows)
            out.push_back(byValue(reinterpret_cast<const ITEMS*>(row.position.record.data())->ID));
        return out;
    }
    // Returns the IDs as they are loaded into item. After Reset, Next begins at the first row and
    // Previous at the last, so one view can be read repeatedly. The closing check tells the normal
    // end from a read that failed midway, which would also stop the loop.
    std::vector<int> readAll(View& view, bool forward) {
        std::vector<int> out;
        EXPECT_EQ(view.Reset(), ErrorCode::NoError);
        while ((forward ? view.Next() : view.Previous()) == ErrorCode::NoError)
            out.push_back(byValue(item.ID));
        EXPECT_EQ(view.error().code, ErrorCode::RecordNotAvailable);
        return out;
    }
    // Every row, read page by page from the first or from the last, in the order's direction.
    std::vector<int> pagedForward(View& view, std::size_t rows) {
        std::vector<int> out;
        for (auto page = view.FirstPage(rows); !page.empty(); page = view.PageAfter(page.back(), rows))
            for (int id : ids(page))
                out.push_back(id);
        return out;
    }
    std::vector<int> pagedBackward(View& view, std::size_t rows) {
        std::vector<int> out;
        for (auto page = view.LastPage(rows); !page.empty(); page = view.PageBefore(page.front(), rows)) {
            std::vector<int> part = ids(page);
            // Pages arrive last first but hold their rows in the order's direction, so 4,5 and
            // then 2,3 must give 2,3,4,5.
            out.insert(out.begin(), part.begin(), part.end());
        }
        return out;
    }
    // Declared before file, which is given its address: members are destroyed in reverse, so the
    // buffer outlives the file using it.
    ITEMS item{};
    SqliteFile file{Items, &item};
};

// A view's configuration and the IDs it gives when read forwards. setUp receives the fixture's
// item, so a filter may go on referring to it after setUp returns.
struct OrderCase {
    const char* label;
    std::function<void(View&, ITEMS&)> setUp;
    std::vector<int> ids;
};

} // namespace

TEST_F(ViewTest, OrdersRangesAndFilters) {
    const std::vector<OrderCase> cases = {
        {"key order", [](View& v, ITEMS&) { v.SetOrder(ItemByName); }, {2, 3, 1, 6, 5}},
        {"file order", [](View& v, ITEMS&) { v.SetOrder(FileOrder); }, {1, 2, 3, 4, 5, 6}},
        {"key range",
         [](View& v, ITEMS& i) {
             v.SetOrder(ItemByGroup);
             i = {};
             setText(i.Group, "g1");
             v.SetRange(1);
         },
         {2, 1, 5}},
        {"key range and filter",
         [](View& v, ITEMS& i) {
             v.SetOrder(ItemByGroup);
             i = {};
             // The capital finds the same group as g1 above, since this key ignores case; the
             // filter then drops row 5, dated 11.
             setText(i.Group, "G1");
             v.SetRange(1);
             v.SetFilter([&i] { return i.Date == 10; });
         },
         {2, 1}},
        {"range of a descending key",
         [](View& v, ITEMS& i) {
             v.SetOrder(ItemNewest);
             i = {};
             i.Date = 10;
             v.SetRange(1);
         },
         {2, 1, 6}},
        {"order of fields",
         [](View& v, ITEMS&) { EXPECT_TRUE(v.SetOrder("-ITM:Date, UPPER(ITM:Name)")); },
         {3, 5, 2, 1, 6, 4}},
        {"order of fields keeping case, with a range",
         [](View& v, ITEMS& i) {
             // Without UPPER, case counts. Row 2, found by the key range above, falls outside G1,
             // and 5 comes before 1 where the key has 1 before 5.
             EXPECT_TRUE(v.SetOrder("Group,Name"));
             i = {};
             setText(i.Group, "G1");
             v.SetRange(1);
         },
         {5, 1}},
        {"order of fields with a filter",
         [](View& v, ITEMS& i) {
             EXPECT_TRUE(v.SetOrder("+time"));
             v.SetFilter([&i] { return i.Name[0] != ' '; });
         },
         {5, 3, 1, 6, 2}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.label);
        View view(file);
        c.setUp(view, item);
        EXPECT_EQ(readAll(view, true), c.ids);
        std::vector<int> backwards(c.ids.rbegin(), c.ids.rend());
        EXPECT_EQ(readAll(view, false), backwards);
    }
}

TEST_F(ViewTest, ASpanOnTheNextComponentReadsOnlyItsRowsInBothDirections) {
    // The span's two ends come from two images; the equal components from the first.
    auto span = [](View& v, ITEMS& i, std::size_t equal, std::function<void(ITEMS&)> low,
                   std::function<void(ITEMS&)> high) {
        ITEMS from{}, to{};
        low(from);
        high(to);
        v.SetRange(equal, &from, &to);
        // Both images end with this call and the buffer is cleared too, so the view must not
        // depend on them for its bounds while reading.
        i = {};
    };
    const std::vector<OrderCase> cases = {
        {"ascending key, no equal part",
         [&](View& v, ITEMS& i) {
             v.SetOrder(ItemByName);
             span(
                 v, i, 0, [](ITEMS& r) { setText(r.Name, "alpha"); }, [](ITEMS& r) { setText(r.Name, "BETA"); });
         },
         {2, 3, 1, 6}},
        {"descending key",
         [&](View& v, ITEMS& i) {
             // Low and high are given by value, not by reading order: 10 to 11 on a descending key
             // yields row 5 (11), then the rows with 10.
             v.SetOrder(ItemNewest);
             span(
                 v, i, 0, [](ITEMS& r) { r.Date = 10; }, [](ITEMS& r) { r.Date = 11; });
         },
         {5, 2, 1, 6}},
        {"after an equal part",
         [&](View& v, ITEMS& i) {
             v.SetOrder(ItemByGroup);
             span(
                 v, i, 1,
                 [](ITEMS& r) {
                     setText(r.Group, "g1");
                     setText(r.Name, "b");
                 },
                 [](ITEMS& r) { setText(r.Name, "gamma"); });
         },
         {1, 5}},
        {"order of fields",
         [&](View& v, ITEMS& i) {
             EXPECT_TRUE(v.SetOrder("Date,Name"));
             span(
                 v, i, 0, [](ITEMS& r) { r.Date = 11; }, [](ITEMS& r) { r.Date = 12; });
         },
         {5, 3}},
        {"an empty span",
         [&](View& v, ITEMS& i) {
             v.SetOrder(ItemByName);
             span(
                 v, i, 0, [](ITEMS& r) { setText(r.Name, "c"); }, [](ITEMS& r) { setText(r.Name, "f"); });
         },
         {}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.label);
        View view(file);
        c.setUp(view, item);
        EXPECT_EQ(readAll(view, true), c.ids);
        std::vector<int> backwards(c.ids.rbegin(), c.ids.rend());
        EXPECT_EQ(readAll(view, false), backwards);
        EXPECT_EQ(view.Records(), std::int64_t(c.ids.size()));
    }

    // A locator before the span starts at its first row, one after it finds nothing.
    View view(file);
    view.SetOrder(ItemByName);
    span(
        view, item, 0, [](ITEMS& r) { setText(r.Name, "beta"); }, [](ITEMS& r) { setText(r.Name, "gamma"); });
    setText(item.Name, "a");
    EXPECT_EQ(ids(view.PageFrom(10)), (std::vector<int>{1, 6, 5}));
    item = {};
    setText(item.Name, "z");
    EXPECT_EQ(ids(view.PageFrom(10)), std::vector<int>{});
}

TEST_F(ViewTest, AnOrderNamingNoFieldIsRefused) {
    View view(file);
    view.SetOrder(ItemByName);
    // Date alone is a valid order; the unknown second name must refuse the whole expression and
    // leave the view unchanged.
    EXPECT_FALSE(view.SetOrder("Date, Nonsense"));
    EXPECT_EQ(readAll(view, true), (std::vector<int>{2, 3, 1, 6, 5})); // the order stays
}

TEST_F(ViewTest, RecordsCountsTheKeyWithinTheRange) {
    View view(file);
    view.SetOrder(ItemByName);
    EXPECT_EQ(view.Records(), 5); // the row with an empty name is not in the key
    view.SetOrder(ItemByGroup);
    item = {};
    setText(item.Group, "G2");
    view.SetRange(1);
    EXPECT_EQ(view.Records(), 2);
    // Choosing another order drops the range: the count is the full six, including the row the
    // name key leaves out.
    view.SetOrder(FileOrder);
    EXPECT_EQ(view.Records(), 6);
}

TEST_F(ViewTest, ALocatorStartsAtTheBufferValues) {
    View view(file);
    view.SetOrder(ItemByName);
    item = {};
    setText(item.Name, "c");
    EXPECT_EQ(ids(view.PageFrom(10)), (std::vector<int>{5}));
    ASSERT_TRUE(view.SetOrder("-Date"));
    item = {};
    // Descending, larger values come first, so row 3 (12) is passed over. Of the rows dated 10,
    // row 1 comes next and not 2, as the expression names no second field to sort them by.
    item.Date = 11;
    EXPECT_EQ(ids(view.PageFrom(2)), (std::vector<int>{5, 1}));
}

TEST_F(ViewTest, PagesCoverEveryRowOnceInBothDirections) {
    file.empty();
    file.stream();
    // Four rows share each name but differ in date: rows 1, 251, 501 and 751 are "name 999" with
    // dates 1, 29, 20 and 11, which the order of fields below sorts as 251, 501, 751, 1.
    for (int i = 1; i <= 1000; ++i) {
        fill(item, {i, "", "", i % 37, (i * 7) % 1000, ""});
        setText(item.Name, "name " + std::to_string(1000 - i % 250));
        ASSERT_EQ(file.add(), ErrorCode::NoError);
    }
    file.flush();
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "key order" : "order of fields");
        View view(file);
        if (byKey)
            view.SetOrder(ItemByName);
        else
            ASSERT_TRUE(view.SetOrder("UPPER(Name), -Date"));
        // A thousand rows make fifteen pages of 64 and one of 40. Read from the end, the short
        // page holds the order's first rows, so the two runs cut at different places and must
        // still agree.
        const std::vector<int> forward = pagedForward(view, 64), backward = pagedBackward(view, 64);
        EXPECT_EQ(forward.size(), 1000u);
        EXPECT_EQ(forward, backward);
        std::vector<int> sorted = forward;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
        std::vector<int> sequential;
        view.Reset();
        while (view.Next() == ErrorCode::NoError)
            sequential.push_back(byValue(item.ID));
        EXPECT_EQ(sequential, forward);
    }
}

TEST_F(ViewTest, APageAfterADeletedRowGoesOnFromWhereItWas) {
    View view(file);
    view.SetOrder(ItemByName);
    std::vector<View::Row> first = view.FirstPage(2); // Alpha (2), alpha (3)
    ASSERT_EQ(ids(first), (std::vector<int>{2, 3}));
    ASSERT_EQ(file.reget(first.back().position), ErrorCode::NoError);
    ASSERT_EQ(file.erase(), ErrorCode::NoError);
    EXPECT_EQ(ids(view.PageAfter(first.back(), 2)), (std::vector<int>{1, 6}));
    // The deleted row, read under the key, now marks a place in another order. Case counts here,
    // so the capitals of 2 and 5 sort before alpha, and so does row 4 with its blank name; the
    // page is short.
    ASSERT_TRUE(view.SetOrder("Name"));
    EXPECT_EQ(ids(view.PageBefore(first.back(), 5)), (std::vector<int>{4, 2, 5}));
}

TEST_F(ViewTest, SpansReadOnlyTheirRowsInEveryOrderAndDirection) {
    // A hundred rows; the spans hold the values 5..9 of every twenty.
    file.empty();
    for (int i = 1; i <= 100; ++i) {
        fill(item, {i, "", i % 2 ? "g1" : "g2", (i * 7) % 100, i % 3, ""});
        setText(item.Name, "n" + std::to_string(i));
        ASSERT_EQ(file.add(), ErrorCode::NoError);
    }
    // Gives the span holding value, or else the nearest one above it (up) or below it. 27 gives
    // 25..29 either way; 12 gives 25..29 going up and 5..9 going down; 3 going down gives nullopt.
    const View::Spans spans = [](std::int64_t value, bool up) -> std::optional<View::Span> {
        std::int64_t base = value - value % 20;
        if (value % 20 > 9 && up)
            base += 20;
        else if (value % 20 < 5 && !up)
            base -= 20;
        if (base < 0 || base > 100)
            return std::nullopt;
        return View::Span{base + 5, base + 9};
    };
    auto inSpan = [](int value) { return value % 20 >= 5 && value % 20 <= 9; };
    struct SpanCase {
        const char* label;
        std::function<void(View&)> setUp;
        std::function<bool(int)> wanted; // by ID
        std::function<bool(int, int)> before;
    };
    // Must match the Date given to the rows above. 7 and 100 share no factor, so the dates 0 to 99
    // each occur once.
    auto date = [](int id) { return (id * 7) % 100; };
    const std::vector<SpanCase> cases = {
        {"ascending key", [](View& v) { v.SetOrder(ItemByID); }, [&](int id) { return inSpan(id); },
         [](int a, int b) { return a < b; }},
        {"descending key", [](View& v) { v.SetOrder(ItemNewest); }, [&](int id) { return inSpan(date(id)); },
         [&](int a, int b) { return date(a) > date(b); }}, // no two rows share a date
        {"order of fields after an equal part",
         [&](View& v) {
             ASSERT_TRUE(v.SetOrder("Group,Date"));
             item = {};
             setText(item.Group, "g1");
             v.SetRange(1);
         },
         [&](int id) { return id % 2 && inSpan(date(id)); }, [&](int a, int b) { return date(a) < date(b); }},
        {"within a bounded span",
         [&](View& v) {
             v.SetOrder(ItemByID);
             ITEMS from{}, to{};
             from.ID = 7;
             // The bounds cut through two spans: 5..9 is left with 7, 8, 9 and 65..69 with 65, 66.
             to.ID = 66;
             v.SetRange(0, &from, &to);
         },
         [&](int id) { return id >= 7 && id <= 66 && inSpan(id); }, [](int a, int b) { return a < b; }},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.label);
        View view(file);
        c.setUp(view);
        view.SetSpans(spans);
        std::vector<int> expected;
        for (int id = 1; id <= 100; ++id)
            if (c.wanted(id))
                expected.push_back(id);
        std::stable_sort(expected.begin(), expected.end(), c.before);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(readAll(view, true), expected);
        EXPECT_EQ(readAll(view, false), std::vector<int>(expected.rbegin(), expected.rend()));
        // Pages of three run across the gaps: on the ascending key, 5, 6, 7 is followed by 8, 9,
        // 25.
        EXPECT_EQ(pagedForward(view, 3), expected);
        EXPECT_EQ(pagedBackward(view, 3), expected);
        // Without spans every row of the order shows again.
        view.SetSpans({});
        EXPECT_GT(readAll(view, true).size(), expected.size());
    }

    // A locator between two spans starts at the next one.
    View view(file);
    view.SetOrder(ItemByID);
    view.SetSpans(spans);
    item = {};
    item.ID = 12;
    EXPECT_EQ(ids(view.PageFrom(2)), (std::vector<int>{25, 26}));
}
