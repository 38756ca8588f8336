/*
 * Shows one file's records a page at a time, in a chosen order and within ranges and filters,
 * through a host that draws the list. Init binds the file's fields to names; orders are added
 * next, and ranges, locators and reset fields go to the order current at that moment. The
 * OpenWindow event loads the first page. From then on configure hands the current order to the
 * view, place or a scroll method fills page_, and show passes it to the host. Building rows
 * overwrites the file's one record buffer, so show ends by putting the highlighted record back.
 */
#include "ui/BrowseClass.h"

#include "runtime/DamagedFiles.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "runtime/RecordBuffer.h"
#include "ui/Events.h"
#include "ui/Requests.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace ui {

namespace {

using Binding = runtime::ExpressionBindings::Binding;
using runtime::ErrorCode;
using ViewRow = runtime::View::Row;

// Rows read at a time by work over the whole list.
constexpr std::size_t ReadAllPage = 256;

// Types without a case of their own are bound as text.
Binding::Type bindingType(runtime::FieldType type) {
    switch (type) {
    case runtime::FieldType::Byte:
        return Binding::Type::Byte;
    case runtime::FieldType::Short:
        return Binding::Type::Short;
    case runtime::FieldType::UShort:
        return Binding::Type::UShort;
    case runtime::FieldType::Long:
        return Binding::Type::Long;
    case runtime::FieldType::ULong:
        return Binding::Type::ULong;
    default:
        return Binding::Type::Text;
    }
}

// Reads the bound variable as it stands at the call, so one binding gives another value as soon as
// the buffer holds another record.
ListValue valueOf(const Binding& binding, std::string& scratch) {
    const runtime::ExpressionValue value = binding.read(scratch);
    if (value.isText())
        return ListValue::Text(value.toText(scratch));
    return ListValue::Number(value.toNumber());
}

} // namespace

BrowseClass::BrowseClass() = default;
BrowseClass::~BrowseClass() = default;

void BrowseClass::Init(runtime::SqliteFile& file, BrowseHost& host, QObject* list,
                       const runtime::ExpressionBindings* outer) {
    file_ = &file;
    host_ = &host;
    list_ = list;
    bindings_ = std::make_unique<runtime::ExpressionBindings>(outer);
    view_ = std::make_unique<runtime::View>(file);
    // The view asks accepts about its records, so filters are looked up at read time and not
    // stored in the view.
    view_->SetFilter([this] { return accepts(); });
    const runtime::FileDeclaration& decl = file.declaration();
    const auto* record = static_cast<const char*>(file.record());
    // The bindings point into the file's own record buffer, not at copies: a name has the value of
    // whichever record was loaded last. The file therefore has to outlive this object's use of the
    // bindings.
    for (const runtime::FieldDecl& field : decl.fields)
        bindings_->bindField(decl.fullName(field.name), bindingType(field.type), record + field.offset, field.size);
    for (std::size_t m = 0; m < decl.memos.size(); ++m)
        bindings_->bind(decl.fullName(decl.memos[m].name), &file.memo(m));
}

// Fields added before the format are numbered again, because each column's extra fields take up
// numbers after it. With two extra fields on field 1 the next field becomes 1 + 1 + 2 = 4.
void BrowseClass::SetFormat(ListFormat format) {
    format_ = std::move(format);
    nextField_ = 1;
    for (Field& field : fields_) {
        field.number = nextField_;
        nextField_ = field.number + 1 + format_.extraFieldsOf(field.number);
    }
    rebuildBlankRow();
}

// Builds the row that makeRow and ReadAll copy before filling in values. It is wide enough for the
// last numbered field and for the columns of the format: a column on field 3 with two extra fields
// needs at least 5. The colours and icons get their starting values here, so it has to run again
// whenever the format or the fields change.
void BrowseClass::rebuildBlankRow() {
    blankRow_ = ListRow{};
    int last = nextField_ - 1;
    for (const ListColumn& column : format_.columns)
        last = std::max(last, column.field + column.extraFields());
    blankRow_.fields.assign(std::size_t(std::max(last, 0)), ListValue::Text(""));
    for (const ListColumn& column : format_.columns) {
        blankRow_.setColours(column, {-1, -1, -1, -1});
        blankRow_.setIcon(column, 0);
    }
}

// Returns the field's number in the row, or 0 when the name is not bound, which includes any call
// before Init. The number after it leaves room for the extra fields the format gives this one.
int BrowseClass::AddField(std::string_view name) {
    const Binding* binding = bindings_ ? bindings_->find(name) : nullptr;
    if (!binding)
        return 0;
    const int number = nextField_;
    fields_.push_back(Field{number, *binding});
    nextField_ = number + 1 + format_.extraFieldsOf(number);
    rebuildBlankRow();
    return number;
}

// Orders are numbered from 1, and the result is null while no valid one is current. The pointer
// goes into a vector, so it must not be kept across an AddSortOrder call.
BrowseClass::SortOrder* BrowseClass::order() {
    return currentSort_ >= 1 && currentSort_ <= int(orders_.size()) ? &orders_[std::size_t(currentSort_ - 1)] : nullptr;
}

const BrowseClass::SortOrder* BrowseClass::order() const {
    return const_cast<BrowseClass*>(this)->order();
}

int BrowseClass::AddSortOrder(int key, StepKind step) {
    if (!file_ || key < runtime::FileOrder || key >= int(file_->declaration().keys.size()))
        return 0;
    SortOrder sort;
    sort.key = key;
    sort.step = step;
    // The key's components are copied as parts, which AddRange checks its fields against and
    // AppendOrder extends. File order has no parts, so AddLocator and AddRange refuse it.
    if (key >= 0) {
        const runtime::FileDeclaration& decl = file_->declaration();
        const runtime::KeyDecl& k = decl.keys[std::size_t(key)];
        for (const runtime::KeyPart& part : k.components())
            sort.parts.push_back({decl.partField(part), part.order == runtime::Order::Descending, k.noCase()});
    }
    orders_.push_back(std::move(sort));
    // The new order becomes the current one, so the AddRange, AddLocator, AddResetField and
    // SetFilter calls that follow apply to it.
    currentSort_ = int(orders_.size());
    return currentSort_;
}

// Turns a compiled order into parts, accepting only components that refer to a field of this file.
// On failure parts may already hold the components before the bad one, so callers pass a list they
// can throw away.
bool BrowseClass::bindOrder(const runtime::OrderExpression& compiled, std::vector<runtime::OrderPart>& parts,
                            runtime::ExpressionError& error) const {
    if (!compiled.valid()) {
        error = compiled.error();
        return false;
    }
    const runtime::FileDeclaration& decl = file_->declaration();
    for (const runtime::OrderExpression::Component& component : compiled.components()) {
        const auto reference = component.expression.fieldReference();
        const int field = reference ? decl.fieldIndex(reference->name) : -1;
        // The name is compared with the field's full name as well, ignoring case, so a name that
        // fieldIndex finds but that is not this file's full name is refused.
        if (field < 0 || !runtime::equalNoCase(decl.fullName(decl.fields[std::size_t(field)].name), reference->name)) {
            error = runtime::ExpressionError{component.position,
                                             "Only fields of " + std::string(decl.label) + " can order the list"};
            return false;
        }
        parts.push_back({std::size_t(field), component.descending, reference->upper});
    }
    return true;
}

int BrowseClass::AddSortOrder(std::string_view text, runtime::ExpressionError& error, StepKind step) {
    if (!file_)
        return 0;
    SortOrder sort;
    sort.byFields = true;
    sort.step = step;
    if (!bindOrder(runtime::OrderExpression::compile(text, *bindings_, clock_), sort.parts, error))
        return 0;
    error = {};
    orders_.push_back(std::move(sort));
    currentSort_ = int(orders_.size());
    return currentSort_;
}

bool BrowseClass::AppendOrder(std::string_view text, runtime::ExpressionError& error) {
    SortOrder* sort = order();
    if (!sort) {
        error = runtime::ExpressionError{0, "No sort order"};
        return false;
    }
    // Worked on as a copy, so that an error leaves the order as it was.
    std::vector<runtime::OrderPart> parts = sort->parts;
    if (!bindOrder(runtime::OrderExpression::compile(text, *bindings_, clock_), parts, error))
        return false;
    error = {};
    sort->parts = std::move(parts);
    // From here on configure sends the parts to the view instead of the key number, since the key
    // alone no longer describes the order.
    sort->byFields = true;
    return true;
}

void BrowseClass::AddStepValues(std::vector<ListValue> values) {
    if (SortOrder* sort = order()) {
        sort->step = StepKind::Custom;
        sort->steps = std::move(values);
    }
}

bool BrowseClass::AddLocator(LocatorKind kind, QObject* control, std::string picture) {
    SortOrder* sort = order();
    // A locator needs a part of the order to search on, and an entry locator also needs the
    // control whose text TakeEvent reads.
    if (!sort || sort->parts.empty() || (kind == LocatorKind::Entry && !control))
        return false;
    sort->locator = kind;
    sort->locatorControl = control;
    sort->locatorPicture = std::move(picture);
    return true;
}

// Holds one part of the current order to the value of source. The value is not read here but each
// time configure runs, so a changed source takes effect at the next reload.
bool BrowseClass::AddRange(std::string_view field, std::string_view source) {
    SortOrder* sort = order();
    const Binding* binding = bindings_ ? bindings_->find(source) : nullptr;
    if (!sort || !binding)
        return false;
    const int index = file_->declaration().fieldIndex(field);
    // Ranges have to follow the parts from the first one on, without gaps: for an order by A, then
    // B, the first call must name A and the second B. Anything else is refused.
    const std::size_t part = sort->ranges.size();
    if (index < 0 || part >= sort->parts.size() || sort->parts[part].field != std::size_t(index))
        return false;
    sort->ranges.push_back(Range{part, *binding, std::nullopt});
    return true;
}

bool BrowseClass::AddRange(std::string_view field, std::string_view from, std::string_view to) {
    SortOrder* sort = order();
    const Binding* upTo = bindings_ ? bindings_->find(to) : nullptr;
    // The upper source and an earlier from-to range are checked before AddRange is called, so a
    // refusal leaves no half-made range behind. Only one from-to range is taken this way in an
    // order.
    if (!sort || !upTo || (!sort->ranges.empty() && sort->ranges.back().upTo) || !AddRange(field, from))
        return false;
    sort->ranges.back().upTo = *upTo;
    return true;
}

runtime::ExpressionError BrowseClass::SetFilter(std::string_view expression, std::string_view name) {
    return SetFilter(currentSort_, expression, name);
}

// Filters are kept by name: a second one under the same name replaces the first, and a blank
// expression removes it. One that does not compile returns its error and leaves the earlier filter
// in force. Rows already on the page stay until the next load.
runtime::ExpressionError BrowseClass::SetFilter(int number, std::string_view expression, std::string_view name) {
    if (number < 1 || number > int(orders_.size()))
        return runtime::ExpressionError{0, "No sort order"};
    SortOrder& sort = orders_[std::size_t(number - 1)];
    if (runtime::clip(expression).find_first_not_of(' ') == std::string_view::npos) {
        sort.filters.erase(std::string(name));
        return {};
    }
    runtime::Expression compiled = runtime::Expression::compile(expression, *bindings_, clock_);
    if (!compiled.valid())
        return compiled.error();
    sort.filters.insert_or_assign(std::string(name), Filter{std::string(expression), std::move(compiled)});
    return {};
}

void BrowseClass::SetSpans(int number, runtime::View::Spans spans) {
    if (number >= 1 && number <= int(orders_.size()))
        orders_[std::size_t(number - 1)].spans = std::move(spans);
}

bool BrowseClass::AddResetField(std::string_view name) {
    SortOrder* sort = order();
    const Binding* binding = bindings_ ? bindings_->find(name) : nullptr;
    if (!sort || !binding)
        return false;
    // The present value is kept as the one to compare with; configure renews it at each reload.
    sort->resetFields.push_back(ResetField{*binding, valueOf(*binding, scratch_)});
    return true;
}

// Returns whether the number differs from the current one and reads nothing itself. Reset uses the
// answer to decide on reorder.
bool BrowseClass::SetSort(int number) {
    if (number < 1 || number > int(orders_.size()))
        return false;
    const bool changed = number != currentSort_;
    currentSort_ = number;
    return changed;
}

void BrowseClass::SetOrderControl(QObject* control, std::vector<int> orders) {
    orderControl_ = control;
    controlOrders_ = std::move(orders);
}

void BrowseClass::SetUpdateControls(QObject* insert, QObject* change, QObject* remove) {
    insertControl_ = insert;
    changeControl_ = change;
    deleteControl_ = remove;
}

// At least 1 even when the host shows no rows, so that place can clamp a line to the range 0 to n
// - 1.
std::size_t BrowseClass::pageRows() const {
    return std::size_t(std::max(1, host_->VisibleRows()));
}

// Hands the current order, its ranges and spans to the view and must run before a reload that is
// to see changed range values. It also renews the values of the reset fields and notes whether the
// range values differ from the last time.
void BrowseClass::configure() {
    ApplyFilter();
    SortOrder* sort = order();
    std::vector<ListValue> range;
    if (!sort) {
        view_->SetOrder(runtime::FileOrder);
        view_->SetRange(0);
        view_->SetSpans({});
    } else {
        if (sort->byFields)
            view_->SetOrder(sort->parts);
        else
            view_->SetOrder(sort->key);
        // The range values go into a copy of the record: the sources may be bound to the file's
        // own buffer, and writing there could change a value still to be read.
        std::vector<unsigned char> image(static_cast<const unsigned char*>(file_->record()),
                                         static_cast<const unsigned char*>(file_->record()) +
                                             file_->declaration().recordSize);
        const runtime::RecordBuffer buffer(file_->declaration(), image.data());
        // Fits a value to the field's type: a number becomes plain text for a text field, and a
        // text is read as a number and rounded to the nearest integer for the others, so 2.5 gives
        // 3.
        auto put = [this](const runtime::RecordBuffer& into, std::size_t field, const ListValue& value) {
            if (runtime::isText(file_->declaration().fields[field].type))
                into.setText(field, value.isText ? value.text : runtime::plainNumber(value.number));
            else
                into.setInteger(field, std::llround(value.isText ? runtime::readNumber(value.text) : value.number));
        };
        std::vector<unsigned char> upTo;
        std::size_t equal = 0;
        for (const Range& r : sort->ranges) {
            ListValue value = valueOf(r.source, scratch_);
            const std::size_t field = sort->parts[r.part].field;
            put(buffer, field, value);
            range.push_back(std::move(value));
            if (r.upTo) {
                // Copied after the lower value and the equal parts before it are in place, so the
                // two images differ only in the ranged field once the upper value is put in.
                upTo = image;
                ListValue high = valueOf(*r.upTo, scratch_);
                put(runtime::RecordBuffer(file_->declaration(), upTo.data()), field, high);
                range.push_back(std::move(high));
            } else {
                ++equal;
            }
        }
        // The count covers only the parts held to a single value. For a region equal to 5 and a
        // date from 10 to 20 it is 1, with 5 and 10 in the lower image and 5 and 20 in the upper.
        view_->SetRange(equal, image.data(), upTo.empty() ? nullptr : upTo.data());
        view_->SetSpans(sort->spans);
        for (ResetField& field : sort->resetFields)
            field.last = valueOf(field.binding, scratch_);
    }
    // ResetFromFile goes to the first page when this is set, since the highlighted row may lie
    // outside the new range.
    rangeMoved_ = range != range_;
    range_ = std::move(range);
    bounds_ = {};
    // A new setup may report a problem again, even the same one.
    failed_ = false;
}

// Called by the view for a record it is about to take. The record has to pass each filter of the
// current order and then ValidateRecord. A filter that cannot be evaluated leaves its message in
// filterProblem_, which checked and ReadAll look at after the read.
bool BrowseClass::accepts() {
    if (SortOrder* sort = order())
        for (auto& [name, filter] : sort->filters) {
            const std::optional<bool> passed = filter.expression.test();
            if (!passed) {
                // Taken, so that the read ends at once; the rows read are then put aside.
                if (filterProblem_.empty())
                    filterProblem_ =
                        "The filter " + filter.text + " cannot be evaluated: " + filter.expression.error().describe();
                return true;
            }
            if (!*passed)
                return false;
        }
    return ValidateRecord();
}

// Reads of view_ by the list go through here, to be counted and to have their errors reported.
// When a filter could not be evaluated no rows are returned, because accepts let them through
// untested.
std::vector<ViewRow> BrowseClass::checked(std::vector<ViewRow> rows) {
    rowsRead_ += rows.size();
    std::string problem;
    runtime::FileErrorState error;
    if (!filterProblem_.empty()) {
        problem = std::move(filterProblem_);
        // A string that was moved from may still hold text, and the next call tests it for being
        // empty.
        filterProblem_.clear();
        rows.clear();
    } else if (error = view_->error();
               error.code != ErrorCode::NoError && error.code != ErrorCode::RecordNotAvailable) {
        problem = error.description();
    }
    // Told once until the list is set up again: every read would fail the same way. A damaged file is told of once
    // in the whole program.
    if (!problem.empty() && !failed_) {
        failed_ = true;
        if (runtime::TellDamage(error, true))
            host_->Problem(problem);
    }
    return rows;
}

BrowseClass::Row BrowseClass::makeRow(ViewRow source) {
    // The record and its memos go into the file's buffer first, because the bindings
    // SetQueueRecord reads point there. The buffer stays on this row until show loads the
    // highlighted one again.
    std::memcpy(file_->record(), source.position.record.data(), source.position.record.size());
    for (std::size_t m = 0; m < source.memos.size() && m < file_->memoCount(); ++m)
        file_->setMemo(m, source.memos[m]);
    Row row{std::move(source), blankRow_};
    SetQueueRecord(row.queue);
    return row;
}

std::vector<BrowseClass::Row> BrowseClass::makeRows(std::vector<ViewRow> sources) {
    std::vector<Row> rows;
    rows.reserve(sources.size());
    for (ViewRow& source : sources)
        rows.push_back(makeRow(std::move(source)));
    return rows;
}

void BrowseClass::SetQueueRecord(ListRow& row) {
    for (const Field& field : fields_)
        row.setField(field.number, valueOf(field.binding, scratch_));
}

// Reads up to count rows starting at the given row, or at the one that now follows its place when
// it is gone. For row 7 the read starts after the same values with row 6, so other rows with equal
// values but lower numbers stay ahead of it. Without a usable row number (0) only the values in
// the buffer decide where to start.
std::vector<ViewRow> BrowseClass::fromRow(const std::vector<unsigned char>& image, std::int64_t row,
                                          std::size_t count) {
    // After the row just before it in the order: the row itself comes first when the view still holds it.
    if (row > 1)
        return checked(view_->PageAfter(ViewRow{runtime::Position{row - 1, image}, {}}, count));
    std::memcpy(file_->record(), image.data(), image.size());
    return checked(view_->PageFrom(count));
}

// Fills the page around the first row of after, which becomes the highlighted one, and puts it on
// the given line where the rows allow. If after is empty, the last page is shown with its last row
// highlighted; current_ is -1 when that is empty too.
void BrowseClass::place(std::vector<ViewRow> after, int line) {
    const std::size_t n = pageRows();
    lastPageRows_ = n;
    std::vector<ViewRow> rows;
    // After a failed read nothing more is tried, and the page is left empty.
    if (after.empty()) {
        if (!failed_)
            rows = checked(view_->LastPage(n));
        current_ = int(rows.size()) - 1;
    } else {
        line = std::clamp(line, 0, int(n) - 1);
        std::vector<ViewRow> before;
        if (line > 0)
            before = checked(view_->PageBefore(after.front(), std::size_t(line)));
        after.resize(std::min(after.size(), n - before.size()));
        if (before.size() + after.size() < n) {
            std::vector<ViewRow> more = checked(
                view_->PageBefore(before.empty() ? after.front() : before.front(), n - before.size() - after.size()));
            before.insert(before.begin(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        }
        current_ = int(before.size());
        rows = std::move(before);
        rows.insert(rows.end(), std::make_move_iterator(after.begin()), std::make_move_iterator(after.end()));
    }
    page_ = makeRows(std::move(rows));
    show(true);
}

// Brings the host up to date after a move. Pass true when page_ itself changed; false moves only
// the highlight and the thumb and spares the redrawing of the rows.
void BrowseClass::show(bool rowsChanged) {
    // One row is read before the page to learn whether it starts at the first row of the view;
    // ResetFromFile relies on the answer.
    if (rowsChanged && keepFirstRows_)
        pageAtFirst_ = page_.empty() || checked(view_->PageBefore(page_.front().source, 1)).empty();
    thumb_ = current_ >= 0 ? thumbOf(page_[std::size_t(current_)]) : 0;
    // Making rows has left the last one made in the buffer, so the highlighted record is loaded
    // before the host and UpdateWindow are called.
    loadHighlighted();
    if (rowsChanged)
        host_->ShowRows();
    host_->ShowCurrent(current_);
    host_->ShowThumb(thumb_);
    UpdateWindow();
}

void BrowseClass::loadHighlighted() {
    if (current_ < 0 || std::size_t(current_) >= page_.size())
        return;
    const ViewRow& source = page_[std::size_t(current_)].source;
    std::memcpy(file_->record(), source.position.record.data(), source.position.record.size());
    for (std::size_t m = 0; m < source.memos.size() && m < file_->memoCount(); ++m)
        file_->setMemo(m, source.memos[m]);
}

void BrowseClass::UpdateWindow() {
    const bool rows = !page_.empty();
    // The insert control is not among these: Ask takes an insert without a highlighted row, so it
    // works on an empty list.
    for (QObject* control : {changeControl_, deleteControl_, selectControl_})
        if (control)
            host_->Enable(control, rows);
    for (QObject* control : rowControls_)
        host_->Enable(control, rows);
}

// Remembers the locator text. Only an incremental locator with a control shows it there.
void BrowseClass::setShadow(std::string text) {
    if (text == shadow_)
        return;
    shadow_ = std::move(text);
    if (const SortOrder* sort = order(); sort && sort->locator == LocatorKind::Incremental && sort->locatorControl)
        host_->SetText(sort->locatorControl, shadow_);
}

void BrowseClass::firstLoad() {
    opened_ = true;
    // The choice in the order control is taken up before configure, so the first page is already
    // read in that order.
    ResetSort(true);
    configure();
    // ResetFromBuffer was called before the window opened: the list starts at that record instead
    // of the first row.
    if (start_) {
        const Start start = std::move(*start_);
        start_.reset();
        place(fromRow(start.image, start.row, pageRows()), 0);
        return;
    }
    place(checked(view_->FirstPage(pageRows())), 0);
}

// Reads the page again with the highlighted row kept on its line. It starts from the first page
// when the range values changed or nothing is highlighted.
void BrowseClass::ResetFromFile() {
    if (!opened_)
        return;
    configure();
    if (rangeMoved_ || current_ < 0 || page_.empty()) {
        place(checked(view_->FirstPage(pageRows())), 0);
        return;
    }
    const runtime::Position& anchor = page_[std::size_t(current_)].source.position;
    // A page that stood at the top stays there, so that rows added ahead of it come into view.
    // This holds only while the highlighted row is still among the first n; otherwise the list is
    // placed around that row below.
    if (keepFirstRows_ && pageAtFirst_) {
        const std::size_t n = pageRows();
        std::vector<ViewRow> rows = checked(view_->FirstPage(n));
        const auto highlighted =
            std::find_if(rows.begin(), rows.end(), [&](const ViewRow& row) { return row.position.row == anchor.row; });
        if (highlighted != rows.end()) {
            lastPageRows_ = n;
            current_ = int(highlighted - rows.begin());
            page_ = makeRows(std::move(rows));
            show(true);
            return;
        }
    }
    // If the row can no longer be read, its old values still mark its place, and the highlight
    // falls on the row that follows.
    std::vector<unsigned char> image = anchor.record;
    if (file_->reget(anchor) == ErrorCode::NoError) // the row as it is now: it may have moved in the order
        image.assign(static_cast<const unsigned char*>(file_->record()),
                     static_cast<const unsigned char*>(file_->record()) + image.size());
    place(fromRow(image, anchor.row, pageRows()), current_);
}

void BrowseClass::ResetToFirst() {
    if (!opened_)
        return;
    configure();
    setShadow({});
    place(checked(view_->FirstPage(pageRows())), 0);
}

void BrowseClass::ResetFromBuffer() {
    const auto* record = static_cast<const unsigned char*>(file_->record());
    // Copied at once, because configure may change what follows and the reads of place overwrite
    // the buffer.
    std::vector<unsigned char> image(record, record + file_->declaration().recordSize);
    // The row the file last read or wrote, when the buffer still holds it; otherwise the buffer's values alone.
    const runtime::Position current = file_->position();
    const std::int64_t row = current.record == image ? current.row : 0;
    // There is no page to move yet, so the record is kept for firstLoad.
    if (!opened_) {
        start_ = Start{std::move(image), row};
        return;
    }
    configure();
    place(fromRow(image, row, pageRows()), std::max(current_, 0));
}

// Changes to the new order with the same record highlighted. The page keeps whole record images,
// so the row's place in any order can be found from its stored values. The locator text is
// dropped, as it was typed for the old order.
void BrowseClass::reorder() {
    configure();
    setShadow({});
    if (current_ < 0 || page_.empty()) {
        place(checked(view_->FirstPage(pageRows())), 0);
        return;
    }
    const runtime::Position& anchor = page_[std::size_t(current_)].source.position;
    place(fromRow(anchor.record, anchor.row, pageRows()), current_);
}

void BrowseClass::ScrollTop() {
    setShadow({});
    place(checked(view_->FirstPage(pageRows())), 0);
}

void BrowseClass::ScrollBottom() {
    setShadow({});
    const std::size_t n = pageRows();
    lastPageRows_ = n;
    page_ = makeRows(checked(view_->LastPage(n)));
    current_ = int(page_.size()) - 1;
    show(true);
}

void BrowseClass::ScrollDown() {
    setShadow({});
    if (page_.empty())
        return;
    // Within the page only the highlight moves; rows are read only when it stands on the last
    // line.
    if (current_ + 1 < int(page_.size())) {
        ++current_;
        show(false);
        return;
    }
    std::vector<ViewRow> more = checked(view_->PageAfter(page_.back().source, 1));
    if (more.empty())
        return;
    // A page that is not full grows instead of dropping its first row.
    if (page_.size() >= pageRows())
        page_.erase(page_.begin());
    page_.push_back(makeRow(std::move(more.front())));
    current_ = int(page_.size()) - 1;
    show(true);
}

void BrowseClass::ScrollUp() {
    setShadow({});
    if (page_.empty())
        return;
    if (current_ > 0) {
        --current_;
        show(false);
        return;
    }
    std::vector<ViewRow> more = checked(view_->PageBefore(page_.front().source, 1));
    if (more.empty())
        return;
    // The last row makes room only when the page is full.
    if (page_.size() >= pageRows())
        page_.pop_back();
    page_.insert(page_.begin(), makeRow(std::move(more.front())));
    current_ = 0;
    show(true);
}

// Moves a page on with the highlight on the same line if a full page follows. At the end of the
// list the highlight goes to the last row instead.
void BrowseClass::PageDown() {
    setShadow({});
    if (page_.empty())
        return;
    const std::size_t n = pageRows();
    std::vector<Row> more = makeRows(checked(view_->PageAfter(page_.back().source, n)));
    if (more.empty()) {
        current_ = int(page_.size()) - 1;
        show(false);
        return;
    }
    std::vector<Row> rows = std::move(page_);
    rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    const std::size_t target = std::min(std::size_t(current_) + n, rows.size() - 1);
    const std::size_t start = rows.size() > n ? rows.size() - n : 0;
    page_.assign(std::make_move_iterator(rows.begin() + std::ptrdiff_t(start)), std::make_move_iterator(rows.end()));
    current_ = int(target - start);
    show(true);
}

void BrowseClass::PageUp() {
    setShadow({});
    if (page_.empty())
        return;
    const std::size_t n = pageRows();
    std::vector<Row> rows = makeRows(checked(view_->PageBefore(page_.front().source, n)));
    if (rows.empty()) {
        current_ = 0;
        show(false);
        return;
    }
    const int target = std::max(current_ + int(rows.size()) - int(n), 0);
    rows.insert(rows.end(), std::make_move_iterator(page_.begin()), std::make_move_iterator(page_.end()));
    // The new rows stand in front, so cutting the list to n drops old rows from the bottom.
    rows.resize(std::min(rows.size(), n));
    page_ = std::move(rows);
    current_ = target;
    show(true);
}

// Hands the rows of the whole list to take, built like those of the page. The result tells how it
// ended: NoError when take returned false, RecordNotAvailable when the rows ran out, another code
// when a read failed.
runtime::ErrorCode BrowseClass::ReadAll(const std::function<bool(const ListRow&)>& take) {
    if (!view_)
        return ErrorCode::FileNotOpen;
    // A copy of the view reads in the same order, range and filters. It reads a page at a time, each page on its
    // own from the row after the last one, so the list (whose reads move the file's cursor) may be read between
    // the rows handed on.
    runtime::View view(*view_);
    std::vector<ViewRow> rows = view.FirstPage(ReadAllPage);
    ErrorCode code = ErrorCode::NoError;
    ListRow row;
    while (code == ErrorCode::NoError) {
        rowsRead_ += rows.size();
        code = view.error().code;
        // The copied view still calls accepts on this object, so a filter problem shows up here
        // and not in the view's error. The rows of this page are not handed on.
        if (!filterProblem_.empty()) {
            host_->Problem(filterProblem_);
            filterProblem_.clear();
            code = ErrorCode::DriverError;
            break;
        }
        if (code != ErrorCode::NoError && code != ErrorCode::RecordNotAvailable) {
            if (runtime::TellDamage(view.error(), true))
                host_->Problem(view.error().description());
            break;
        }
        for (const ViewRow& source : rows) {
            std::memcpy(file_->record(), source.position.record.data(), source.position.record.size());
            for (std::size_t m = 0; m < source.memos.size() && m < file_->memoCount(); ++m)
                file_->setMemo(m, source.memos[m]);
            // Starting from the blank row keeps values of the row before from carrying over.
            row = blankRow_;
            SetQueueRecord(row);
            if (!take(row)) {
                loadHighlighted();
                return ErrorCode::NoError;
            }
        }
        // A page that is not full is the last one, so no further read is needed to find the end.
        if (rows.size() < ReadAllPage)
            code = ErrorCode::RecordNotAvailable;
        else
            rows = view.PageAfter(ViewRow(rows.back()), ReadAllPage);
    }
    // The buffer holds the highlighted row again, as the window expects between its events.
    loadHighlighted();
    return code;
}

// Writes the current order as text, with a minus for a descending part: a descending date and then
// a name without case give "-SCH:Date,UPPER(SCH:Name)". File order gives an empty text.
std::string BrowseClass::OrderText() const {
    const SortOrder* sort = order();
    if (!sort)
        return {};
    const runtime::FileDeclaration& declaration = file_->declaration();
    std::vector<runtime::OrderPart> parts = sort->parts;
    if (!sort->byFields && sort->key >= 0) {
        const runtime::KeyDecl& key = declaration.keys[std::size_t(sort->key)];
        parts.clear();
        for (const runtime::KeyPart& part : key.components())
            parts.push_back({declaration.partField(part), part.order == runtime::Order::Descending, key.noCase()});
    }
    std::string text;
    for (const runtime::OrderPart& part : parts) {
        if (!text.empty())
            text += ',';
        if (part.descending)
            text += '-';
        const runtime::FieldDecl& field = declaration.fields[part.field];
        const std::string name = declaration.fullName(field.name);
        // A key without case folds its texts only: a date or a number orders as it is.
        text += part.noCase && runtime::isText(field.type) ? "UPPER(" + name + ")" : name;
    }
    return text;
}

std::string BrowseClass::FilterText() const {
    const SortOrder* sort = order();
    std::string text;
    if (sort)
        for (const auto& [name, filter] : sort->filters) {
            if (!text.empty())
                text += " AND ";
            text += filter.text;
        }
    return text;
}

// Reads the highlighted record afresh from the file into the buffer; any code but NoError means it
// could not be had.
runtime::ErrorCode BrowseClass::UpdateViewRecord() {
    if (current_ < 0 || std::size_t(current_) >= page_.size())
        return ErrorCode::RecordNotAvailable;
    return file_->reget(page_[std::size_t(current_)].source.position);
}

// Runs the update procedure for the highlighted row, which is read again first so that the
// procedure works on its present values. An insert needs no such row. After a delete or a
// cancelled request the list is read again around the old place, so a deleted row's successor is
// highlighted.
int BrowseClass::Ask(int request) {
    if (!host_ || !opened_)
        return RequestCancelled;
    if (request != InsertRecord && UpdateViewRecord() != ErrorCode::NoError) {
        ResetFromFile(); // the row went away meanwhile
        return RequestCancelled;
    }
    const int response = host_->Ask(askProcedure_, request);
    if (response == RequestCompleted && (request == InsertRecord || request == ChangeRecord))
        ResetFromBuffer(); // the record as written, wherever the order puts it now
    else
        ResetFromFile();
    return response;
}

void BrowseClass::select() {
    // The host is told only after the record was read again, so it finds the present values in the
    // buffer.
    if (opened_ && UpdateViewRecord() == ErrorCode::NoError)
        host_->Selected();
}

// Compares with the values configure kept, so the answer turns false again after a reload.
bool BrowseClass::resetFieldsChanged() {
    SortOrder* sort = order();
    if (!sort)
        return false;
    bool changed = false;
    for (const ResetField& field : sort->resetFields)
        changed = changed || valueOf(field.binding, scratch_) != field.last;
    return changed;
}

// Takes up the order chosen in the control and returns true only when it differs from the current
// one. No control or no choice changes nothing.
bool BrowseClass::ResetSort(bool) {
    if (!orderControl_)
        return false;
    const int choice = host_->Choice(orderControl_);
    if (choice < 0)
        return false;
    // Choices count from 0 and orders from 1. With the list {3, 1}, choice 0 gives order 3 and
    // choice 1 order 1; a choice beyond the list falls back to its own number plus one.
    const int number = std::size_t(choice) < controlOrders_.size() ? controlOrders_[std::size_t(choice)] : choice + 1;
    return SetSort(number);
}

void BrowseClass::Reset(bool force) {
    if (!opened_)
        return;
    // A changed order comes first, since reorder reads the list anew and makes the check of the
    // reset fields needless.
    if (ResetSort(force))
        reorder();
    else if (force || resetFieldsChanged())
        ResetFromFile();
}

// Sends window and control events to the methods above. Without a control the event belongs to the
// window itself, and until OpenWindow has loaded the list the other events are ignored.
Level BrowseClass::TakeEvent(int event, QObject* control, int keycode) {
    if (!host_)
        return Level::Benign;
    if (!control) {
        if (event == event::OpenWindow && !opened_)
            firstLoad();
        else if (event == event::Sized && opened_ && pageRows() != lastPageRows_)
            ResetFromFile();
        return Level::Benign;
    }
    if (!opened_)
        return Level::Benign;
    if (control == list_) {
        switch (event) {
        case event::NewSelection:
            // A selection event for the row already highlighted is ignored, so it neither clears
            // the locator text nor redraws.
            if (const int row = host_->CurrentRow(); row >= 0 && row < int(page_.size()) && row != current_) {
                setShadow({});
                current_ = row;
                show(false);
            }
            break;
        case event::Accepted: // Enter or a double click
            if (selecting_)
                select();
            else if (changeControl_)
                Ask(ChangeRecord);
            break;
        case event::ScrollUp:
            ScrollUp();
            break;
        case event::ScrollDown:
            ScrollDown();
            break;
        case event::PageUp:
            PageUp();
            break;
        case event::PageDown:
            PageDown();
            break;
        case event::ScrollTop:
            ScrollTop();
            break;
        case event::ScrollBottom:
            ScrollBottom();
            break;
        case event::ScrollDrag:
            SetThumb(host_->ThumbPosition());
            break;
        case event::Locate:
            TakeLocatorKey(keycode);
            break;
        case event::Sized: // the list itself changed height (shown on a tab for the first time)
            // A change of size that leaves the number of rows the same needs no new read.
            if (pageRows() != lastPageRows_)
                ResetFromFile();
            break;
        default:
            break;
        }
        return Level::Benign;
    }
    // From here on the event comes from another control. One with no role of its own may still
    // have changed a reset field, in which case the list is read again.
    const SortOrder* sort = order();
    if (event == event::Accepted) {
        if (control == insertControl_)
            Ask(InsertRecord);
        else if (control == changeControl_)
            Ask(ChangeRecord);
        else if (control == deleteControl_)
            Ask(DeleteRecord);
        else if (control == selectControl_)
            select();
        else if (sort && sort->locator == LocatorKind::Entry && control == sort->locatorControl)
            Locate(host_->Text(control));
        else if (resetFieldsChanged())
            ResetFromFile();
    } else if (event == event::NewSelection) {
        if (control == orderControl_)
            Reset(false);
        else if (resetFieldsChanged())
            ResetFromFile();
    }
    return Level::Benign;
}

} // namespace ui
