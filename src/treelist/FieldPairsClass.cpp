/*
 * Keeps a list of linked field pairs and works through it in the order they were added, either
 * copying one side onto the other or testing both sides for equality. Both copy directions share
 * one helper that converts between numbers and text as the field types require. Comparison makes
 * the same allowance, turning a number into decimal text when only the other side is text.
 */
#include "treelist/FieldPairsClass.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace treelist {

namespace {

// Only trailing spaces go; leading ones still count in a comparison. The lambda takes unsigned
// char because toupper is undefined for most negative values, which bytes above 127 become where
// char is signed.
std::string trimmed(std::string_view text, bool noCase) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::string out(text);
    if (noCase)
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

bool isText(const runtime::RecordBuffer& buffer, std::size_t field) {
    return runtime::isText(buffer.declaration().fields[field].type);
}

} // namespace

bool FieldPairsClass::AddPair(runtime::RecordBuffer left, std::string_view leftField, runtime::RecordBuffer right,
                              std::string_view rightField) {
    // Both names are looked up before anything is stored, so a failed call leaves the list
    // unchanged.
    const int l = left.declaration().fieldIndex(leftField);
    const int r = right.declaration().fieldIndex(rightField);
    if (l < 0 || r < 0)
        return false;
    AddPair(left, std::size_t(l), right, std::size_t(r));
    return true;
}

void FieldPairsClass::AddPair(runtime::RecordBuffer left, std::size_t leftField, runtime::RecordBuffer right,
                              std::size_t rightField) {
    pairs_.push_back(Pair{left, leftField, right, rightField});
}

void FieldPairsClass::copy(const runtime::RecordBuffer& to, std::size_t toField, const runtime::RecordBuffer& from,
                           std::size_t fromField) {
    // The source type is tested first: text goes to setText whatever the target is, while a number
    // becomes digits only for a text target, so 12 arrives as "12".
    if (isText(from, fromField))
        to.setText(toField, std::string(from.text(fromField)));
    else if (isText(to, toField))
        to.setText(toField, std::to_string(from.integer(fromField)));
    else
        to.setInteger(toField, from.integer(fromField));
}

void FieldPairsClass::AssignLeftToRight() const {
    for (const Pair& pair : pairs_)
        copy(pair.right, pair.rightField, pair.left, pair.leftField);
}

void FieldPairsClass::AssignRightToLeft() const {
    for (const Pair& pair : pairs_)
        copy(pair.left, pair.leftField, pair.right, pair.rightField);
}

// The first differing pair settles the answer, and an empty list counts as equal. A number facing
// text is compared by its digits, so 12 matches "12 " but not "012".
bool FieldPairsClass::Equal(bool noCase) const {
    for (const Pair& pair : pairs_) {
        const bool leftText = isText(pair.left, pair.leftField);
        const bool rightText = isText(pair.right, pair.rightField);
        if (leftText || rightText) {
            const std::string l = leftText ? trimmed(pair.left.text(pair.leftField), noCase)
                                           : std::to_string(pair.left.integer(pair.leftField));
            const std::string r = rightText ? trimmed(pair.right.text(pair.rightField), noCase)
                                            : std::to_string(pair.right.integer(pair.rightField));
            if (l != r)
                return false;
        } else if (pair.left.integer(pair.leftField) != pair.right.integer(pair.rightField)) {
            return false;
        }
    }
    return true;
}

} // namespace treelist
