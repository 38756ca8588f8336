#pragma once
// The BASIC driver: one comma-separated line a record, the fields in record order. Text is always written in
// double quotes with an inner quote doubled, numbers bare; reading takes quoted and bare values alike, so quotes,
// commas and line breaks inside a value come back as they were written.

#include "runtime/TextFile.h"

namespace runtime {

class BasicFile : public TextFile {
public:
    using TextFile::TextFile;

protected:
    std::size_t recordLength(std::string_view data, bool atEnd) const override;
    void parse(std::string_view text) override;
    std::string format() const override;
    bool suits() const override { return true; }
};

} // namespace runtime
