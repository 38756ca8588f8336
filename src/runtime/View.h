#pragma once
// A view of a data file: its rows in the order of a key (or in file order, or in an order of fields such as
// "-SCH:Date,UPPER(SCH:Description)"), limited to a range of the order's leading components and to the rows a
// filter accepts. Rows are read into the file's record buffer, as the file's own reads do, so the filter sees them
// there and the program may update the row last read. Pages are read by keyset from any row, so a list can show
// any page of a million rows at once; in key order every read is an index seek.

#include "runtime/SqliteFile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace runtime {

struct OrderPart {
    std::size_t field;
    bool descending = false;
    bool noCase = false; // text compared without regard to case (UPPER(field))
};

class View {
public:
    // Called with a candidate row in the file's buffer; false leaves the row out.
    using Filter = std::function<bool()>;
    // Spans of a number component's values, both ends included.
    struct Span {
        std::int64_t low, high;
    };
    // The span that holds the value or, when it lies between spans, the nearest span beyond it toward higher (up)
    // or lower values; none when no span lies that way.
    using Spans = std::function<std::optional<Span>(std::int64_t value, bool up)>;
    struct Row {
        Position position; // the row and its record
        std::vector<std::string> memos;
    };

    explicit View(SqliteFile& file);
    SqliteFile& File() const { return file_; }

    void SetOrder(int key); // a key, or FileOrder
    // An order of fields: names with or without the prefix, '-' for descending, UPPER(name) to ignore case.
    // False (and the order unchanged) when a name is not a field of the file.
    bool SetOrder(std::string_view expression);
    void SetOrder(std::vector<OrderPart> parts);
    // Only rows whose first `parts` order components equal those of values (the buffer as it is now when null);
    // with upTo, also only rows whose next component lies between its value in values and in upTo (both
    // included), read by key as the equal ones are.
    void SetRange(std::size_t parts, const void* values = nullptr, const void* upTo = nullptr);
    void SetFilter(Filter filter) { filter_ = std::move(filter); }
    // Only rows whose component after the equal ones (a number) lies in one of the spans, read by seeking from
    // span to span, so rows between spans cost nothing; a narrowing as a filter is (Records leaves it out).
    void SetSpans(Spans spans);

    // Sequential reading: Reset starts before the first row (next) and after the last (previous) of the range;
    // ResetFromBuffer at the order values in the buffer (a locator).
    ErrorCode Reset();
    ErrorCode ResetFromBuffer();
    ErrorCode Next();
    ErrorCode Previous();

    std::vector<Row> FirstPage(std::size_t count);
    std::vector<Row> LastPage(std::size_t count);
    std::vector<Row> PageAfter(const Row& row, std::size_t count);
    std::vector<Row> PageBefore(const Row& row, std::size_t count);
    // The page from the order values in the buffer on.
    std::vector<Row> PageFrom(std::size_t count);

    // The rows of the order's key within the range (the filter is not applied).
    std::int64_t Records();
    const FileErrorState& error() const { return error_; }

private:
    enum class Start { None, Edge, Values, After, Walking };
    struct Value {
        bool text;
        std::int64_t number;
        std::string string;
    };

    ErrorCode read(bool forward);
    ErrorCode readByKey(bool forward);
    ErrorCode readByFields(bool forward);
    bool inRange() const;
    // The component the spans narrow, when they do.
    const OrderPart* spannedPart() const;
    // Whether the row in the buffer lies in a span; when it lies between spans, the walk is set to seek the next
    // span (or to end, answering false with `ended`).
    bool inSpan(bool forward, bool& ended);
    // The component bounded by upTo, when there is one.
    const OrderPart* boundedPart() const;
    void fillBeyondRange(std::vector<unsigned char>& image, bool forward) const;
    void clampToBounds(std::vector<unsigned char>& image) const;
    std::string rangeCondition(std::vector<Value>& values) const;
    Value valueOf(const std::vector<unsigned char>& image, std::size_t field) const;
    SqliteStatement prepare(const std::string& sql, const std::vector<Value>& values, FileErrorState& state);
    ErrorCode queryPage(bool forward);
    void startAfter(const Row& row);
    std::vector<Row> collect(std::size_t count, bool forward);
    ErrorCode fail(const FileErrorState& state);

    SqliteFile& file_;
    int key_ = FileOrder;
    bool byFields_ = false;
    std::vector<OrderPart> parts_;
    std::size_t rangeParts_ = 0;
    std::vector<unsigned char> range_;
    std::vector<unsigned char> upTo_; // empty: no bounded component
    Filter filter_;
    Spans spans_;
    FileErrorState error_;

    Start start_ = Start::None;
    std::vector<unsigned char> anchor_; // the order values to start from
    std::int64_t anchorRow_ = 0;
    std::vector<std::int64_t> page_; // rows of a field order still to read, nearest last
    bool pageForward_ = true;
};

} // namespace runtime
