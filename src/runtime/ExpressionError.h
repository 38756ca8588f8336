#pragma once
// Why an expression could not be compiled or evaluated, and where: position counts characters from the start of
// the expression text, 0 for the first.

#include <cstddef>
#include <string>

namespace runtime {

struct ExpressionError {
    std::size_t position = 0;
    std::string message; // empty: no error

    explicit operator bool() const { return !message.empty(); }
    // "message (at position n)", counting positions from 1 as a reader does.
    std::string describe() const { return message + " (at position " + std::to_string(position + 1) + ")"; }
};

} // namespace runtime
