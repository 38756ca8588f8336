#pragma once
// The record layouts are packed, so a number field may sit at any address. Binding a reference to it is undefined
// (gtest's EXPECT_EQ, push_back, emplace, a pair's constructor and std::map::count all take references); byValue
// reads the field into a plain value first.

#include <type_traits>

namespace testsupport {

template <class T>
requires std::is_arithmetic_v<T>
constexpr T byValue(T field) {
    return field;
}

} // namespace testsupport
