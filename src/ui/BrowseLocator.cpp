/*
 * Converts between three ways of naming a place in the list: a thumb position, a typed locator
 * text and a row. Thumb and locator meet in the step value, the value of the first sort part that
 * no range fixes; locateValue writes it into the file's record and loads a page from there.
 * thumbOf goes the other way and scales a row's step value between the values of the view's first
 * and last rows, which bounds keeps after one read. When no part is left to step on, the row
 * number takes the place of the value.
 */
#include "ui/BrowseClass.h"

#include "platform/Utf8.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "runtime/RecordBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ui {

namespace {

using ViewRow = runtime::View::Row;

constexpr int Backspace = 8;
constexpr int ThumbEnd = 100;

// Two texts compare as clipped text; as soon as one side is a number both compare as numbers, so
// text "10" against number 9 gives 1.
int compareValues(const ListValue& a, const ListValue& b) {
    if (a.isText && b.isText)
        return runtime::compareClipped(a.text, b.text);
    const double x = a.isText ? runtime::readNumber(a.text) : a.number;
    const double y = b.isText ? runtime::readNumber(b.text) : b.number;
    return x < y ? -1 : x > y ? 1 : 0;
}

// Text on the thumb's scale: its first bytes as a number, as the order compares them.
constexpr int ScaleBytes = 4;

// Reads the first four bytes as one base-256 number, with missing bytes as 0: "AB" gives 65 *
// 256^3 + 66 * 256^2 = 1094844416, and "A" comes before it. Texts that share their first four
// bytes get the same scale.
double textScale(std::string_view text, bool noCase) {
    const std::string folded = noCase ? runtime::upper(text) : std::string(text);
    double scale = 0;
    for (std::size_t i = 0; i < ScaleBytes; ++i)
        scale = scale * 256 + (i < folded.size() ? static_cast<unsigned char>(folded[i]) : 0);
    return scale;
}

// Inverse of textScale: takes the bytes off from the last to the first, with a negative scale
// counted as 0.
std::string scaleText(double scale) {
    auto value = static_cast<std::uint64_t>(std::max(0.0, std::floor(scale)));
    std::string text(ScaleBytes, '\0');
    for (std::size_t i = ScaleBytes; i-- > 0; value /= 256)
        text[i] = static_cast<char>(value % 256);
    // Cuts at the first zero byte, which textScale uses as padding. An interpolated scale need not
    // spell whole UTF-8 characters, hence the pass through fitUtf8.
    text.resize(std::strlen(text.c_str()));
    return std::string(runtime::fitUtf8(text, text.size()));
}

// Pops continuation bytes (10xxxxxx) up to and including the byte that leads them, so "é" (C3 A9)
// goes as a whole. An empty text stays empty.
void dropLastCharacter(std::string& text) {
    while (!text.empty()) {
        const bool continuation = (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80;
        text.pop_back();
        if (!continuation)
            break;
    }
}

} // namespace

// Index of the first sort part not held to one value; none without an order or when each part is
// fixed. With three parts and two ranges the result is 2, or 1 when the last range has an upTo.
std::optional<std::size_t> BrowseClass::stepPart() const {
    const SortOrder* sort = order();
    if (!sort)
        return std::nullopt;
    // A spanned component still steps: only the equal ones are fixed.
    const std::size_t equal = sort->ranges.size() - (!sort->ranges.empty() && sort->ranges.back().upTo ? 1 : 0);
    if (equal >= sort->parts.size())
        return std::nullopt;
    return equal;
}

// The const_cast is there because RecordBuffer takes a writable pointer; the row's record is only
// read here.
ListValue BrowseClass::stepValue(const ViewRow& row) const {
    const std::optional<std::size_t> part = stepPart();
    if (!part)
        return ListValue::Number(double(row.position.row));
    const std::size_t field = order()->parts[*part].field;
    const runtime::RecordBuffer buffer(file_->declaration(), const_cast<unsigned char*>(row.position.record.data()));
    if (runtime::isText(file_->declaration().fields[field].type))
        return ListValue::Text(buffer.text(field));
    return ListValue::Number(double(buffer.integer(field)));
}

// Costs two page reads the first time and none while bounds_.known stays set, so it must be
// cleared when the rows at either end may have changed.
const BrowseClass::Bounds& BrowseClass::bounds() {
    if (!bounds_.known) {
        const std::vector<ViewRow> first = checked(view_->FirstPage(1));
        const std::vector<ViewRow> last = checked(view_->LastPage(1));
        if (!first.empty() && !last.empty()) {
            bounds_.low = stepValue(first.front());
            bounds_.high = stepValue(last.front());
        }
        // Set for an empty view too, or each call would read it again.
        bounds_.known = true;
    }
    return bounds_;
}

// With custom steps the thumb stands at the last step that does not come after the value in the
// order's direction: step index 3 of 5 gives 3 * 100 / 4 = 75. Otherwise the value is
// interpolated: 20 between 10 and 50 gives 25.
int BrowseClass::thumbOf(const Row& row) {
    const SortOrder* sort = order();
    const ListValue value = stepValue(row.source);
    const std::optional<std::size_t> part = stepPart();
    const bool descending = sort && part && sort->parts[*part].descending;
    // At least two steps are needed, since the position is divided by their number less one.
    if (sort && sort->step == StepKind::Custom && sort->steps.size() > 1) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < sort->steps.size(); ++i) {
            const int order = compareValues(sort->steps[i], value);
            if ((descending ? -order : order) <= 0)
                at = i;
        }
        return int(std::lround(double(at) * ThumbEnd / double(sort->steps.size() - 1)));
    }
    const Bounds& b = bounds();
    const bool noCase = sort && part && sort->parts[*part].noCase;
    auto scale = [noCase](const ListValue& v) { return v.isText ? textScale(v.text, noCase) : v.number; };
    const double low = scale(b.low), high = scale(b.high);
    // Equal ends, as with a single row or texts alike in their first four bytes, would divide by
    // zero below.
    if (high == low)
        return 0;
    // A descending order needs no case of its own: low exceeds high, both differences turn
    // negative and the quotient stays positive. The clamp holds a value outside the kept bounds to
    // the scale.
    return std::clamp(int(std::lround((scale(value) - low) * ThumbEnd / (high - low))), 0, ThumbEnd);
}

// Inverse of thumbOf, for positions from 0 to 100; beyond them the step index would leave the
// list. Position 50 over five custom steps picks index 2; position 25 between 10 and 50 gives 20.
ListValue BrowseClass::valueAt(int position) {
    const SortOrder* sort = order();
    if (sort && sort->step == StepKind::Custom && !sort->steps.empty())
        return sort->steps[std::size_t(std::lround(double(position) * double(sort->steps.size() - 1) / ThumbEnd))];
    const Bounds& b = bounds();
    const std::optional<std::size_t> part = stepPart();
    const bool noCase = sort && part && sort->parts[*part].noCase;
    if (b.low.isText) {
        const double low = textScale(b.low.text, noCase), high = textScale(b.high.text, noCase);
        return ListValue::Text(scaleText(low + (high - low) * position / ThumbEnd));
    }
    return ListValue::Number(std::round(b.low.number + (b.high.number - b.low.number) * position / ThumbEnd));
}

// Drops the typed locator text first, even when the browse is not open. The two ends scroll to the
// real top and bottom instead of going through an interpolated value.
void BrowseClass::SetThumb(int position) {
    setShadow({});
    if (!opened_)
        return;
    if (position <= 0)
        return ScrollTop();
    if (position >= ThumbEnd)
        return ScrollBottom();
    const ListValue value = valueAt(position);
    if (stepPart()) {
        locateValue(value);
        return;
    }
    // Ordered by row alone (file order, or a key whose every component is ranged): the row number is the step.
    const auto* record = static_cast<const unsigned char*>(file_->record());
    const std::vector<unsigned char> image(record, record + file_->declaration().recordSize);
    // Works from a copy of the record and asks for row 1 at the least.
    place(fromRow(image, std::max<std::int64_t>(std::llround(value.number), 1), pageRows()), 0);
}

// Gives the later parts their first value in sort order, low when ascending and high when
// descending, so that the page starts ahead of the records sharing the step value. Needs an order,
// which a caller holding a step part has.
void BrowseClass::locateImage(std::vector<unsigned char>& image, std::size_t part) {
    const SortOrder* sort = order();
    const runtime::RecordBuffer buffer(file_->declaration(), image.data());
    // The components after it start where the order starts.
    for (std::size_t p = part + 1; p < sort->parts.size(); ++p)
        buffer.clear(sort->parts[p].field, sort->parts[p].descending ? runtime::Fill::High : runtime::Fill::Low);
}

// The image starts as a copy of the file's record, so the parts before the step part keep the
// values they have there. False means no step part or no rows from that place on.
bool BrowseClass::locateValue(const ListValue& value) {
    const std::optional<std::size_t> part = stepPart();
    if (!part)
        return false;
    const std::size_t field = order()->parts[*part].field;
    auto* record = static_cast<unsigned char*>(file_->record());
    std::vector<unsigned char> image(record, record + file_->declaration().recordSize);
    const runtime::RecordBuffer buffer(file_->declaration(), image.data());
    if (runtime::isText(file_->declaration().fields[field].type))
        buffer.setText(field, value.isText ? value.text : runtime::plainNumber(value.number));
    else
        buffer.setInteger(field, std::llround(value.isText ? runtime::readNumber(value.text) : value.number));
    locateImage(image, *part);
    // Must come before PageFrom, which is given a row count and no value to start from.
    std::memcpy(record, image.data(), image.size());
    std::vector<ViewRow> rows = checked(view_->PageFrom(pageRows()));
    // Read before place takes the rows over.
    const bool found = !rows.empty();
    place(std::move(rows), 0);
    return found;
}

// A text part is searched with the text as typed; for a number the text is first read through a
// picture, or as a plain number when the picture is not valid.
bool BrowseClass::Locate(std::string_view text) {
    const SortOrder* sort = order();
    const std::optional<std::size_t> part = stepPart();
    if (!opened_ || !sort || !part)
        return false;
    const runtime::FileDeclaration& decl = file_->declaration();
    const std::size_t field = sort->parts[*part].field;
    if (runtime::isText(decl.fields[field].type))
        return locateValue(ListValue::Text(text));
    std::string picture = sort->locatorPicture;
    // Without a locator picture, the one of the list column showing the same field serves; if
    // several columns show it, the last one wins.
    if (picture.empty())
        for (const Field& f : fields_)
            if (runtime::equalNoCase(f.binding.name(), decl.fullName(decl.fields[field].name)))
                if (const ListColumn* column = format_.columnOf(f.number))
                    picture = column->picture;
    const runtime::Picture parsed = runtime::Picture::parse(picture);
    return locateValue(ListValue::Number(parsed.valid() ? parsed.deformat(text) : runtime::readNumber(text)));
}

// A step locator searches for each key by itself, an incremental one for all the text typed so
// far: after "Sm", the key "i" locates "Smi".
void BrowseClass::TakeLocatorKey(int character) {
    const SortOrder* sort = order();
    if (!sort || character <= 0)
        return;
    if (sort->locator == LocatorKind::Step) {
        if (character != Backspace)
            Locate(platform::EncodeUtf8(char32_t(character)));
    } else if (sort->locator == LocatorKind::Incremental) {
        std::string text = shadow_;
        if (character == Backspace)
            dropLastCharacter(text);
        else
            text += platform::EncodeUtf8(char32_t(character));
        Locate(text);
        // Kept whether or not Locate found rows, so the user can go on typing or take characters
        // back.
        setShadow(std::move(text));
    }
}

} // namespace ui
