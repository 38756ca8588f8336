#pragma once
// The ASCII driver: one text line a record, each field at its fixed column (its offset) and as wide as its size in
// bytes; a line ends with LF (a CR before it is ignored on reading). Trailing blanks are not written, and line
// breaks inside a field are written as blanks so that a record stays one line. Only text fields are kept.

#include "runtime/TextFile.h"

namespace runtime {

class AsciiFile : public TextFile {
public:
    using TextFile::TextFile;

protected:
    std::size_t recordLength(std::string_view data, bool atEnd) const override;
    void parse(std::string_view text) override;
    std::string format() const override;
    bool suits() const override;
};

} // namespace runtime
