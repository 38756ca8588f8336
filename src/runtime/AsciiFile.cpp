/*
 * Converts between lines of text and a record's fixed-position text fields, using the offsets and
 * sizes in the declaration.
 */
#include "runtime/AsciiFile.h"

#include "runtime/FixedText.h"

#include <algorithm>

namespace runtime {

// The length includes the newline; 0 means the line is still incomplete and more data is needed.
// "ab\ncd" gives 3, and the remaining "cd" gives 0, or 2 at the end of the file.
std::size_t AsciiFile::recordLength(std::string_view data, bool atEnd) const {
    std::size_t end = data.find('\n');
    if (end != std::string_view::npos)
        return end + 1;
    return atEnd ? data.size() : 0;
}

// Fields starting beyond a short line are set to empty text.
void AsciiFile::parse(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    const RecordBuffer record = buffer();
    for (std::size_t f = 0; f < declaration().fields.size(); ++f) {
        const FieldDecl& field = declaration().fields[f];
        std::string_view column = field.offset < text.size() ? text.substr(field.offset, field.size) : "";
        record.setText(f, column);
    }
}

std::string AsciiFile::format() const {
    std::string line(declaration().recordSize, ' ');
    const RecordBuffer record = buffer();
    for (std::size_t f = 0; f < declaration().fields.size(); ++f) {
        std::string_view value = record.text(f);
        line.replace(declaration().fields[f].offset, value.size(), value);
    }
    // A line break inside a value would split the record in two when read back.
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    line.resize(clip(line).size());
    return line + "\n";
}

// A declaration without fields also suits.
bool AsciiFile::suits() const {
    return std::all_of(declaration().fields.begin(), declaration().fields.end(),
                       [](const FieldDecl& field) { return isText(field.type); });
}

} // namespace runtime
