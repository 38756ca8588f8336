/*
 * Turns comma-separated text into the fields of the record buffer and back. recordLength finds
 * where a record ends, parse splits it with values and sets the fields by position, and format
 * writes the buffer out as one record. recordLength and values must track quotes alike, or a line
 * break inside a quoted value would cut the record in two.
 */
#include "runtime/BasicFile.h"

#include <cstdlib>
#include <vector>

namespace runtime {

namespace {

constexpr char Quote = '"';
constexpr char Separator = ',';

// Splits one record's text into its values, quotes removed.
std::vector<std::string> values(std::string_view text) {
    // Starting with one empty value makes n separators give n + 1 values, so a trailing comma
    // yields an empty last one.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c != Quote)
                out.back() += c;
            else if (i + 1 < text.size() && text[i + 1] == Quote)
                out.back() += text[++i];
            else
                quoted = false;
        } else if (c == Quote) {
            quoted = true;
        } else if (c == Separator) {
            out.emplace_back();
        } else if (c != '\r' && c != '\n') {
            out.back() += c;
        }
    }
    return out;
}

} // namespace

std::size_t BasicFile::recordLength(std::string_view data, bool atEnd) const {
    bool quoted = false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == Quote)
            quoted = !quoted; // a doubled quote turns it off and on again
        else if (data[i] == '\n' && !quoted)
            return i + 1;
    }
    // With no LF outside quotes, the remainder is a record only at the end; otherwise 0 reports
    // none complete.
    return atEnd ? data.size() : 0;
}

void BasicFile::parse(std::string_view text) {
    const std::vector<std::string> read = values(text);
    const RecordBuffer record = buffer();
    for (std::size_t f = 0; f < declaration().fields.size(); ++f) {
        // A short record gives its missing fields empty text or 0; surplus values are ignored.
        const std::string value = f < read.size() ? read[f] : std::string();
        if (isText(declaration().fields[f].type))
            record.setText(f, value);
        else
            record.setInteger(f, std::strtoll(value.c_str(), nullptr, 10));
    }
}

std::string BasicFile::format() const {
    std::string line;
    const RecordBuffer record = buffer();
    for (std::size_t f = 0; f < declaration().fields.size(); ++f) {
        if (f)
            line += Separator;
        if (!isText(declaration().fields[f].type)) {
            line += std::to_string(record.integer(f));
            continue;
        }
        line += Quote;
        for (char c : record.text(f)) {
            line += c;
            // The text a"b goes out as "a""b".
            if (c == Quote)
                line += Quote;
        }
        line += Quote;
    }
    return line + "\n";
}

} // namespace runtime
