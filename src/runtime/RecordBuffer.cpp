/*
 * Reads, writes, clears and compares single fields of a raw record, finding each through the
 * offset, size and type in its declaration. Numbers pass through a 64-bit integer whatever their
 * stored width, and text goes through the fixed-text helpers. The integer and text setters hand
 * over to each other when the field is of the other kind, so a caller need not know the type. A
 * RecordBuffer only points at the declaration and the bytes, so both must outlive it, and its
 * const methods still change the record.
 */
#include "runtime/RecordBuffer.h"

#include "runtime/FixedText.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace runtime {

namespace {

template <class T> std::int64_t load(const unsigned char* p) {
    T value;
    // A field may start at an offset that is not aligned for T, so the bytes are copied rather
    // than read through a T pointer.
    std::memcpy(&value, p, sizeof value);
    return static_cast<std::int64_t>(value);
}

template <class T> void store(unsigned char* p, std::int64_t value) {
    // The cast keeps the low bits and does not clamp: 300 stored in a Byte field becomes 44.
    T narrowed = static_cast<T>(value);
    std::memcpy(p, &narrowed, sizeof narrowed);
}

std::int64_t readInteger(const FieldDecl& f, const unsigned char* p) {
    switch (f.type) {
    case FieldType::Byte:
        return load<std::uint8_t>(p);
    case FieldType::Short:
        return load<std::int16_t>(p);
    case FieldType::UShort:
        return load<std::uint16_t>(p);
    case FieldType::Long:
        return load<std::int32_t>(p);
    case FieldType::ULong:
        return load<std::uint32_t>(p);
    default:
        return 0;
    }
}

template <class T> std::int64_t lowest() {
    return std::numeric_limits<T>::min();
}
template <class T> std::int64_t highest() {
    return std::numeric_limits<T>::max();
}

std::int64_t extreme(FieldType type, bool high) {
    switch (type) {
    case FieldType::Byte:
        return high ? highest<std::uint8_t>() : lowest<std::uint8_t>();
    case FieldType::Short:
        return high ? highest<std::int16_t>() : lowest<std::int16_t>();
    case FieldType::UShort:
        return high ? highest<std::uint16_t>() : lowest<std::uint16_t>();
    case FieldType::Long:
        return high ? highest<std::int32_t>() : lowest<std::int32_t>();
    case FieldType::ULong:
        return high ? highest<std::uint32_t>() : lowest<std::uint32_t>();
    default:
        return 0;
    }
}

} // namespace

std::int64_t RecordBuffer::integer(std::size_t field) const {
    const FieldDecl& f = decl_->fields[field];
    return readInteger(f, bytes_ + f.offset);
}

void RecordBuffer::setInteger(std::size_t field, std::int64_t value) const {
    const FieldDecl& f = decl_->fields[field];
    unsigned char* p = bytes_ + f.offset;
    switch (f.type) {
    case FieldType::Byte:
        store<std::uint8_t>(p, value);
        break;
    case FieldType::Short:
        store<std::int16_t>(p, value);
        break;
    case FieldType::UShort:
        store<std::uint16_t>(p, value);
        break;
    case FieldType::Long:
        store<std::int32_t>(p, value);
        break;
    case FieldType::ULong:
        store<std::uint32_t>(p, value);
        break;
    default:
        // Text fields take the decimal digits, so 42 is stored as "42".
        setText(field, std::to_string(value));
    }
}

std::string_view RecordBuffer::text(std::size_t field) const {
    const FieldDecl& f = decl_->fields[field];
    return fieldText(reinterpret_cast<const char*>(bytes_ + f.offset), f.size);
}

// For a numeric field the leading number is parsed and the rest ignored: "12abc" stores 12, and
// text without a number stores 0. The copy into a std::string supplies the terminator strtoll
// needs. The result is then narrowed by setInteger.
void RecordBuffer::setText(std::size_t field, std::string_view value) const {
    const FieldDecl& f = decl_->fields[field];
    char* p = reinterpret_cast<char*>(bytes_ + f.offset);
    if (f.type == FieldType::String)
        assignString(p, f.size, value);
    else if (f.type == FieldType::CString)
        assignCString(p, f.size, value);
    else
        setInteger(field, std::strtoll(std::string(value).c_str(), nullptr, 10));
}

bool RecordBuffer::isEmpty(std::size_t field) const {
    return isText(decl_->fields[field].type) ? text(field).empty() : integer(field) == 0;
}

void RecordBuffer::clear(std::size_t field, Fill fill) const {
    const FieldDecl& f = decl_->fields[field];
    // Low and High depend on the type: a Short gets -32768 or 32767, a Byte 0 or 255.
    if (!isText(f.type)) {
        setInteger(field, fill == Fill::Clear ? 0 : extreme(f.type, fill == Fill::High));
        return;
    }
    unsigned char* p = bytes_ + f.offset;
    // Only a String field under plain Clear is filled with blanks; a CString is zeroed, which
    // leaves it as an empty string.
    if (fill == Fill::High)
        std::memset(p, 0xFF, f.size); // above every text in both key collations
    else if (fill == Fill::Low || f.type == FieldType::CString)
        std::memset(p, 0, f.size);
    else
        std::memset(p, ' ', f.size);
}

void RecordBuffer::clearAll() const {
    for (std::size_t i = 0; i < decl_->fields.size(); ++i)
        clear(i);
}

void RecordBuffer::clearGroup(std::size_t group) const {
    const GroupDecl& g = decl_->groups[group];
    // A field belongs to the group when its start lies in the group's half-open byte range: offset
    // 4 with size 10 takes the fields starting at 4 to 13.
    for (std::size_t i = 0; i < decl_->fields.size(); ++i)
        if (decl_->fields[i].offset >= g.offset && decl_->fields[i].offset < g.offset + g.size)
            clear(i);
}

int RecordBuffer::compare(const FileDeclaration& decl, const void* a, const void* b, std::size_t field, bool noCase) {
    // RecordBuffer wants a writable pointer, but only its reading methods are called here, so
    // neither record changes.
    RecordBuffer ra(decl, const_cast<void*>(a)), rb(decl, const_cast<void*>(b));
    if (!isText(decl.fields[field].type)) {
        std::int64_t x = ra.integer(field), y = rb.integer(field);
        // Comparing instead of subtracting keeps the result right for values whose difference
        // would not fit an int.
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return noCase ? compareNoCase(ra.text(field), rb.text(field)) : compareClipped(ra.text(field), rb.text(field));
}

} // namespace runtime
