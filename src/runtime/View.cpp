/*
 * Walks the rows of an SQLite-backed file in a chosen order, reading each into the file's record
 * buffer. Next, Previous and the page functions all go through read(), which fetches a candidate
 * by key or from a queried page of row ids, then tests it against the range, the spans and the
 * filter. start_ tells the next fetch where to begin, with anchor_ and anchorRow_ holding the
 * values and row to begin from. Changing the order, range or spans sets start_ to None, so Reset,
 * ResetFromBuffer or a page function must come before the next read. Failures are kept in error_
 * and returned as codes.
 */
#include "runtime/View.h"

#include "runtime/FixedText.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <utility>

namespace runtime {

namespace {

// Row ids fetched by one query in a field order. The records are read one at a time later, so a
// page may name rows that have been deleted meanwhile.
constexpr std::size_t PageRows = 64;

// Strips spaces only, not tabs, and returns a view into the caller's text.
std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

// Only a reference is kept, so the file must outlive the view.
View::View(SqliteFile& file) : file_(file) {}

// A negative key leaves parts_ empty, which also means no component can be ranged or spanned.
void View::SetOrder(int key) {
    key_ = key;
    byFields_ = false;
    parts_.clear();
    if (key >= 0) {
        const KeyDecl& k = file_.declaration().keys[std::size_t(key)];
        for (const KeyPart& part : k.components())
            parts_.push_back({file_.declaration().partField(part), part.order == Order::Descending, k.noCase()});
    }
    // The range values stay and now apply to the new order's leading components, so only the count
    // is cut to fit. SetRange cuts in the same way, so the order has to be set before the range:
    // SetRange(2) on an empty order keeps 0 parts.
    rangeParts_ = std::min(rangeParts_, parts_.size());
    start_ = Start::None;
}

// Turns on byFields_, which sends reads through SQL pages instead of a key. An empty list is
// allowed and gives plain rowid order.
void View::SetOrder(std::vector<OrderPart> parts) {
    key_ = FileOrder;
    parts_ = std::move(parts);
    byFields_ = true;
    rangeParts_ = std::min(rangeParts_, parts_.size());
    start_ = Start::None;
}

// Builds the parts in a local list and installs them only once each name has resolved, so a bad
// name leaves the old order in place. For "-SCH:Date,UPPER(SCH:Description)" the first item gives
// a descending part and the second an ascending one with noCase.
bool View::SetOrder(std::string_view expression) {
    std::vector<OrderPart> parts;
    while (!trim(expression).empty()) {
        std::size_t comma = expression.find(',');
        std::string_view item = trim(expression.substr(0, comma));
        expression = comma == std::string_view::npos ? std::string_view() : expression.substr(comma + 1);
        OrderPart part{0};
        if (!item.empty() && (item.front() == '-' || item.front() == '+')) {
            part.descending = item.front() == '-';
            item = trim(item.substr(1));
        }
        // The sign is already gone here, so "-UPPER(x)" works too. back() is reached only after
        // six characters matched, so the item is not empty; size - 7 drops "UPPER(" and the
        // closing parenthesis.
        if (upper(item.substr(0, 6)) == "UPPER(" && item.back() == ')') {
            part.noCase = true;
            item = trim(item.substr(6, item.size() - 7));
        }
        int field = file_.declaration().fieldIndex(item);
        if (field < 0)
            return false;
        part.field = std::size_t(field);
        parts.push_back(part);
    }
    SetOrder(std::move(parts));
    return true;
}

// Copies whole record images, so values and upTo must each point to recordSize bytes and may
// change afterwards. The buffer is likewise captured now, not at read time.
void View::SetRange(std::size_t parts, const void* values, const void* upTo) {
    rangeParts_ = std::min(parts, parts_.size());
    const auto* bytes = static_cast<const unsigned char*>(values ? values : file_.record());
    range_.assign(bytes, bytes + file_.declaration().recordSize);
    // An empty upTo_ is what boundedPart takes as no bound, so an earlier call's bound must not
    // linger.
    upTo_.clear();
    if (upTo) {
        const auto* high = static_cast<const unsigned char*>(upTo);
        upTo_.assign(high, high + file_.declaration().recordSize);
    }
    start_ = Start::None;
}

void View::SetSpans(Spans spans) {
    spans_ = std::move(spans);
    start_ = Start::None;
}

// The spans apply to the first component after the equal ones. They are ignored when the range
// already fixes every component or when that component is text.
const OrderPart* View::spannedPart() const {
    if (!spans_ || rangeParts_ >= parts_.size())
        return nullptr;
    const OrderPart& part = parts_[rangeParts_];
    return isText(file_.declaration().fields[part.field].type) ? nullptr : &part;
}

// Lets the walk jump over gaps. With spans 10..12 and 20..25 on an ascending component, a forward
// read that meets 15 is given 20..25, sets the anchor to 20 and returns false, so read() seeks
// there next.
bool View::inSpan(bool forward, bool& ended) {
    ended = false;
    const OrderPart* part = spannedPart();
    if (!part)
        return true;
    const RecordBuffer row(file_.declaration(), static_cast<unsigned char*>(file_.record()));
    const std::int64_t value = row.integer(part->field);
    // Values rise when reading an ascending component forward or a descending one backward.
    const bool up = forward != part->descending;
    const std::optional<Span> span = spans_(value, up);
    if (span && value >= span->low && value <= span->high)
        return true;
    // Between spans: seek the near end of the next one (a span not beyond the row would never end the walk).
    if (!span || (up ? span->low <= value : span->high >= value)) {
        ended = true;
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(file_.record());
    anchor_.assign(bytes, bytes + file_.declaration().recordSize);
    const RecordBuffer image(file_.declaration(), anchor_.data());
    image.setInteger(part->field, up ? span->low : span->high);
    // Later components get the extreme this direction meets first, so no row at the span's near
    // end is passed over.
    for (std::size_t p = rangeParts_ + 1; p < parts_.size(); ++p)
        image.clear(parts_[p].field, parts_[p].descending != forward ? Fill::Low : Fill::High);
    // Values includes rows equal to the anchor. Queued row ids were chosen from the old anchor and
    // may still lie in the gap, so they are dropped.
    start_ = Start::Values;
    page_.clear();
    return false;
}

// A bound counts only when a component is left after the equal ones; otherwise upTo_ has no
// effect.
const OrderPart* View::boundedPart() const {
    return !upTo_.empty() && rangeParts_ < parts_.size() ? &parts_[rangeParts_] : nullptr;
}

// Records the error and hands back its code, so callers can return the call directly.
ErrorCode View::fail(const FileErrorState& state) {
    error_ = state;
    return state.code;
}

// The direction is left open: the first Next or Previous decides which end of the range to start
// from.
ErrorCode View::Reset() {
    start_ = Start::Edge;
    page_.clear();
    error_ = {};
    return file_.isOpen() ? ErrorCode::NoError : fail({ErrorCode::FileNotOpen});
}

// The range's equal components overwrite those from the buffer, so a locator value can only move
// the start within the range.
ErrorCode View::ResetFromBuffer() {
    const auto* bytes = static_cast<const unsigned char*>(file_.record());
    anchor_.assign(bytes, bytes + file_.declaration().recordSize);
    const RecordBuffer image(file_.declaration(), anchor_.data());
    const RecordBuffer range(file_.declaration(), range_.data());
    for (std::size_t p = 0; p < rangeParts_; ++p) {
        const FieldDecl& field = file_.declaration().fields[parts_[p].field];
        std::memcpy(image.bytes() + field.offset, range.bytes() + field.offset, field.size);
    }
    clampToBounds(anchor_);
    start_ = Start::Values;
    page_.clear();
    error_ = {};
    return file_.isOpen() ? ErrorCode::NoError : fail({ErrorCode::FileNotOpen});
}

// Expects the equal components to be in the image already and completes it to the first position
// the walk can meet. With bounds 10 and 20 on an ascending component, forward starts at 10 and
// backward at 20.
void View::fillBeyondRange(std::vector<unsigned char>& image, bool forward) const {
    const RecordBuffer buffer(file_.declaration(), image.data());
    std::size_t p = rangeParts_;
    if (const OrderPart* bounded = boundedPart()) {
        // The bounded component starts at the bound the walk meets first.
        const bool fromLow = bounded->descending != forward;
        const FieldDecl& field = file_.declaration().fields[bounded->field];
        const unsigned char* bound = fromLow ? range_.data() : upTo_.data();
        std::memcpy(image.data() + field.offset, bound + field.offset, field.size);
        ++p;
    }
    for (; p < parts_.size(); ++p)
        buffer.clear(parts_[p].field, parts_[p].descending != forward ? Fill::Low : Fill::High);
}

void View::clampToBounds(std::vector<unsigned char>& image) const {
    // A start before the bounded span (in the order's direction) starts where the span does; one after it reads
    // nothing forward, as a start after the last row does.
    const OrderPart* bounded = boundedPart();
    if (!bounded)
        return;
    const int low =
        RecordBuffer::compare(file_.declaration(), image.data(), range_.data(), bounded->field, bounded->noCase);
    const int high =
        RecordBuffer::compare(file_.declaration(), image.data(), upTo_.data(), bounded->field, bounded->noCase);
    // In a descending order the span begins at its upper bound. With bounds 10 and 20, a start of
    // 25 moves to 20, while a start of 5 stays where it is.
    if (bounded->descending ? high > 0 : low < 0)
        fillBeyondRange(image, true);
}

// Key reads know nothing of the range, so this test is what ends them; in a field order the query
// has applied the same conditions already.
bool View::inRange() const {
    for (std::size_t p = 0; p < rangeParts_; ++p)
        if (RecordBuffer::compare(file_.declaration(), file_.record(), range_.data(), parts_[p].field,
                                  parts_[p].noCase) != 0)
            return false;
    if (const OrderPart* bounded = boundedPart())
        return RecordBuffer::compare(file_.declaration(), file_.record(), range_.data(), bounded->field,
                                     bounded->noCase) >= 0 &&
               RecordBuffer::compare(file_.declaration(), file_.record(), upTo_.data(), bounded->field,
                                     bounded->noCase) <= 0;
    return true;
}

// Turns start_ into a positioning call on the file, then steps once in the wanted direction.
ErrorCode View::readByKey(bool forward) {
    bool skipAnchor = false;
    ErrorCode code = ErrorCode::NoError;
    switch (start_) {
    case Start::None:
        return fail({ErrorCode::RecordNotAvailable});
    case Start::Edge:
        // Without a range, range_ may never have been filled, so the file is positioned by key
        // alone.
        if (rangeParts_ == 0 && !boundedPart()) {
            code = file_.set(key_);
        } else {
            std::vector<unsigned char> image = range_;
            fillBeyondRange(image, forward);
            // setFromBuffer takes its values from the record buffer, so the seek overwrites what
            // the program had there.
            std::memcpy(file_.record(), image.data(), image.size());
            code = file_.setFromBuffer(key_);
        }
        break;
    case Start::Values:
        std::memcpy(file_.record(), anchor_.data(), anchor_.size());
        code = file_.setFromBuffer(key_);
        break;
    case Start::After:
        code = file_.reset(key_, Position{anchorRow_, anchor_});
        skipAnchor = true;
        break;
    case Start::Walking:
        break;
    }
    if (code != ErrorCode::NoError)
        return fail(file_.error());
    // Further reads carry on from the file's own sequence without seeking again.
    start_ = Start::Walking;
    // After a reset to the anchor row, the first step may return that row itself. The exchange
    // allows one extra step for it; if the first row is another one, it is kept.
    do
        code = forward ? file_.next() : file_.previous();
    while (code == ErrorCode::NoError && skipAnchor && std::exchange(skipAnchor, false) &&
           file_.position().row == anchorRow_);
    return code == ErrorCode::NoError ? ErrorCode::NoError : fail(file_.error());
}

View::Value View::valueOf(const std::vector<unsigned char>& image, std::size_t field) const {
    const RecordBuffer buffer(file_.declaration(), const_cast<unsigned char*>(image.data()));
    if (isText(file_.declaration().fields[field].type))
        return {true, 0, std::string(buffer.text(field))};
    return {false, buffer.integer(field), {}};
}

// Each piece starts with " AND ", so the caller must supply a WHERE first. Values are appended in
// the order of their question marks, which prepare relies on when binding: one equal part plus a
// bound gives three.
std::string View::rangeCondition(std::vector<Value>& values) const {
    std::string sql;
    for (std::size_t p = 0; p < rangeParts_; ++p) {
        sql += " AND " + file_.schema()->orderColumn(parts_[p].field, parts_[p].noCase) + "=?";
        values.push_back(valueOf(range_, parts_[p].field));
    }
    if (const OrderPart* bounded = boundedPart()) {
        const std::string column = file_.schema()->orderColumn(bounded->field, bounded->noCase);
        sql += " AND " + column + ">=? AND " + column + "<=?";
        values.push_back(valueOf(range_, bounded->field));
        values.push_back(valueOf(upTo_, bounded->field));
    }
    return sql;
}

SqliteStatement View::prepare(const std::string& sql, const std::vector<Value>& values, FileErrorState& state) {
    SqliteStatement statement = file_.connection()->prepare(sql, state);
    int index = 1;
    for (const Value& value : values) {
        if (!statement)
            break;
        if (value.text)
            statement.bind(index++, value.string);
        else
            statement.bind(index++, value.number);
    }
    return statement;
}

// Reads the next row ids beyond the anchor, or from the range's edge when start_ is Edge, where no
// anchor condition is added.
ErrorCode View::queryPage(bool forward) {
    const SqliteSchema& schema = *file_.schema();
    std::vector<Value> values;
    std::string sql = "SELECT rowid FROM " + SqliteSchema::quote(schema.table()) + " WHERE 1" + rangeCondition(values);
    if (start_ == Start::Values || start_ == Start::After) {
        // Rows beyond the anchor in this order: beyond it in the first component, or equal in the first and beyond
        // in the second, ... or equal in all (and, after a row, later in insertion order).
        std::string keyset;
        // For ascending A and B read forward after row 7 with values 1 and 2, this gives (A>1) OR
        // (A=1 AND B>2) OR (A=1 AND B=2 AND rowid>7). The last pass, p equal to the part count,
        // adds the term for ties.
        for (std::size_t p = 0; p <= parts_.size(); ++p) {
            std::string term;
            for (std::size_t q = 0; q < p && q < parts_.size(); ++q) {
                term += schema.orderColumn(parts_[q].field, parts_[q].noCase) + "=? AND ";
                values.push_back(valueOf(anchor_, parts_[q].field));
            }
            if (p < parts_.size()) {
                const bool greater = parts_[p].descending != forward;
                term += schema.orderColumn(parts_[p].field, parts_[p].noCase) + (greater ? ">?" : "<?");
                values.push_back(valueOf(anchor_, parts_[p].field));
            } else if (start_ == Start::After) {
                term += forward ? "rowid>?" : "rowid<?";
                values.push_back({false, anchorRow_, {}});
            } else {
                // Starting at values rather than after a row, rows equal in all components belong
                // to the result.
                term += "1";
            }
            keyset += (p ? " OR (" : "(") + term + ")";
        }
        sql += " AND (" + keyset + ")";
        // The same bound on the first free component alone, which SQLite can seek an index by: the terms joined by
        // OR above it can only filter a scan.
        if (rangeParts_ < parts_.size()) {
            // The comparison includes equality because rows that tie here may still lie beyond the
            // anchor in a later component.
            const OrderPart& first = parts_[rangeParts_];
            sql +=
                " AND " + schema.orderColumn(first.field, first.noCase) + (first.descending != forward ? ">=?" : "<=?");
            values.push_back(valueOf(anchor_, first.field));
        }
    }
    std::string order;
    // Reading backward flips every direction, rowid included. The rowid makes the order total, so
    // a page can end among equal rows and the next one resume exactly there.
    for (const OrderPart& part : parts_)
        order += schema.orderColumn(part.field, part.noCase) + (part.descending == forward ? " DESC," : ",");
    sql += " ORDER BY " + order + (forward ? "rowid" : "rowid DESC") + " LIMIT " + std::to_string(PageRows);

    FileErrorState state;
    SqliteStatement statement = prepare(sql, values, state);
    if (!statement)
        return fail(state);
    page_.clear();
    pageForward_ = forward;
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW)
        page_.push_back(statement.integer(0));
    if (rc != SQLITE_DONE)
        return fail(file_.connection()->errorFrom(rc));
    std::reverse(page_.begin(), page_.end()); // nearest last, taken from the back
    return ErrorCode::NoError;
}

ErrorCode View::readByFields(bool forward) {
    if (start_ == Start::None)
        return fail({ErrorCode::RecordNotAvailable});
    while (true) {
        // On a change of direction the queued ids are useless; the new query starts from the last
        // row read, as anchor_ still holds it.
        if (page_.empty() || pageForward_ != forward) {
            if (ErrorCode code = queryPage(forward); code != ErrorCode::NoError)
                return code;
            if (page_.empty())
                return fail({ErrorCode::RecordNotAvailable});
        }
        const std::int64_t row = page_.back();
        page_.pop_back();
        ErrorCode code = file_.reget(Position{row, {}});
        // The anchor stays at the last row actually read. If the whole page has been deleted, the
        // next query from that anchor no longer finds those rows, so the loop moves on.
        if (code == ErrorCode::RecordNotFound) // deleted since the page was read
            continue;
        if (code != ErrorCode::NoError)
            return fail(file_.error());
        anchor_ = file_.position().record;
        anchorRow_ = row;
        start_ = Start::After;
        return ErrorCode::NoError;
    }
}

// Loops until a row passes each test or the walk ends, so one call may read many rows when the
// filter is strict.
ErrorCode View::read(bool forward) {
    error_ = {};
    if (!file_.isOpen())
        return fail({ErrorCode::FileNotOpen});
    while (true) {
        ErrorCode code = byFields_ ? readByFields(forward) : readByKey(forward);
        if (code != ErrorCode::NoError)
            return code;
        // Rows of the range lie together in the order, so a row outside ends the read, whereas one
        // rejected by spans or filter only moves it on.
        if (!inRange())
            return fail({ErrorCode::RecordNotAvailable});
        if (bool ended = false; !inSpan(forward, ended)) {
            if (ended)
                return fail({ErrorCode::RecordNotAvailable});
            continue;
        }
        if (!filter_ || filter_())
            return ErrorCode::NoError;
    }
}

ErrorCode View::Next() {
    return read(true);
}
ErrorCode View::Previous() {
    return read(false);
}

// Serves both directions: the row itself is left out, and reading goes on beyond it either way.
void View::startAfter(const Row& row) {
    anchor_ = row.position.record;
    anchorRow_ = row.position.row;
    start_ = Start::After;
    page_.clear();
}

// Returns rows in the view's order even when read backward: a last page of 3 from rows 1 to 10
// reads 10, 9, 8 and returns 8, 9, 10. A short page means the end or a failure, which error()
// tells apart.
std::vector<View::Row> View::collect(std::size_t count, bool forward) {
    std::vector<Row> rows;
    while (rows.size() < count && read(forward) == ErrorCode::NoError) {
        Row row{file_.position(), {}};
        for (std::size_t m = 0; m < file_.memoCount(); ++m)
            row.memos.push_back(file_.memo(m));
        rows.push_back(std::move(row));
    }
    if (!forward)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

// The result of Reset can be ignored because read() checks for a closed file again, which then
// gives an empty page.
std::vector<View::Row> View::FirstPage(std::size_t count) {
    Reset();
    return collect(count, true);
}

std::vector<View::Row> View::LastPage(std::size_t count) {
    Reset();
    return collect(count, false);
}

std::vector<View::Row> View::PageAfter(const Row& row, std::size_t count) {
    startAfter(row);
    return collect(count, true);
}

std::vector<View::Row> View::PageBefore(const Row& row, std::size_t count) {
    startAfter(row);
    return collect(count, false);
}

// Rows equal to the buffer's order values are included, unlike in PageAfter.
std::vector<View::Row> View::PageFrom(std::size_t count) {
    ResetFromBuffer();
    return collect(count, true);
}

// Counts in SQL without moving the walk or touching the record buffer. It returns 0 on failure
// too, so error() must be checked to tell that from an empty range.
std::int64_t View::Records() {
    error_ = {};
    if (!file_.isOpen()) {
        fail({ErrorCode::FileNotOpen});
        return 0;
    }
    const SqliteSchema& schema = *file_.schema();
    std::vector<Value> values;
    std::string sql = "SELECT count(*) FROM " + SqliteSchema::quote(schema.table());
    std::string where = " WHERE 1";
    if (!byFields_ && key_ >= 0) {
        // INDEXED BY makes SQLite use this index or fail the prepare, and a partial index
        // qualifies only when the query implies its condition, hence the added clause.
        sql += " INDEXED BY " + schema.indexName(std::size_t(key_));
        if (std::string condition = schema.keyCondition(std::size_t(key_)); !condition.empty())
            where += " AND " + condition;
    }
    sql += where + rangeCondition(values);
    FileErrorState state;
    SqliteStatement statement = prepare(sql, values, state);
    if (!statement) {
        fail(state);
        return 0;
    }
    int rc = statement.step();
    // A count yields one row even for an empty table, so anything else is an error.
    if (rc != SQLITE_ROW) {
        fail(file_.connection()->errorFrom(rc));
        return 0;
    }
    return statement.integer(0);
}

} // namespace runtime
