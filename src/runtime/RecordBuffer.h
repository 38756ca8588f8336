#pragma once
// Field access on a record buffer through its declaration: numbers as 64-bit integers, text as clipped UTF-8. The
// drivers, the managers and the views all read and write records this way, so a record is converted in one place.

#include "runtime/FileDeclaration.h"

#include <cstdint>
#include <string_view>

namespace runtime {

// CLEAR(field): zero or blank; Low and High the lowest and highest values (for ranges and "last of a group").
enum class Fill { Clear, Low, High };

class RecordBuffer {
public:
    RecordBuffer(const FileDeclaration& decl, void* record)
        : decl_(&decl), bytes_(static_cast<unsigned char*>(record)) {}

    const FileDeclaration& declaration() const { return *decl_; }
    unsigned char* bytes() const { return bytes_; }

    std::int64_t integer(std::size_t field) const;
    // Stores the value in the field's width, as an assignment to a field of that type would.
    void setInteger(std::size_t field, std::int64_t value) const;
    std::string_view text(std::size_t field) const;
    void setText(std::size_t field, std::string_view value) const;
    bool isEmpty(std::size_t field) const;
    void clear(std::size_t field, Fill fill = Fill::Clear) const;
    void clearAll() const;
    void clearGroup(std::size_t group) const;

    // Compares one field of two records: numbers by value, text ignoring trailing blanks (and case when noCase).
    static int compare(const FileDeclaration& decl, const void* a, const void* b, std::size_t field, bool noCase);

private:
    const FileDeclaration* decl_;
    unsigned char* bytes_;
};

} // namespace runtime
