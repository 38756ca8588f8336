#pragma once
// The storage types of the record layouts: packed, little-endian, fixed width. Text fields are plain char arrays
// (runtime/FixedText.h reads and writes them); a group is a run of fields that can also be handled as one block.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace data {

static_assert(std::endian::native == std::endian::little, "record layouts are little-endian");

using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using BYTE = std::uint8_t;

// A group shares its bytes with its members (an anonymous union in the record), so it is copied by assignment and
// cleared with clear(). A cleared text member reads as empty: text ends at the first NUL.
template <std::size_t N> struct Group {
    unsigned char bytes[N];

    void clear() { std::memset(bytes, 0, N); }
    bool operator==(const Group&) const = default;
};

// A memo lives beside the record: its bound name and its largest size in bytes.
struct Memo {
    std::string_view name;
    std::size_t size;
};

// The facts every data file carries besides its layout.
struct FileFacts {
    std::string_view label{};        // the file's name in the program
    std::string_view prefix{};       // qualifies field, key and memo names ("SCH" for SCH:Date)
    std::string_view physicalName{}; // the stored name, or the first value of the global that names the file
    bool namedByGlobal = false;      // the physical name is read from a global variable when the file is opened
    bool encrypted = true;           // declared with the owner password
    int version = -1;                // structure version registered for upgrades; -1: not registered
    std::string_view upgradeLabel{}; // the name the file is registered under for upgrades
    std::string_view displayName{};  // how error messages name the file; empty: the label
};

// Every encrypted file is declared with this owner password.
inline constexpr std::string_view OwnerPassword = "qwmz7@tbn";

// Records whose layouts are the same byte for byte, so one is copied into the other as a block.
template <class To, class From> struct SameLayout : std::false_type {};

template <class To, class From>
requires SameLayout<To, From>::value void copyRecord(To& to, const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    std::memcpy(static_cast<void*>(&to), static_cast<const void*>(&from), sizeof(To));
}

// Clears a whole record: numbers zero, text empty.
template <class Record> void clearRecord(Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::memset(static_cast<void*>(&record), 0, sizeof(Record));
}

} // namespace data
