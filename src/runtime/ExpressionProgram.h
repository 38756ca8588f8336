#pragma once
// A compiled expression: its tree as a flat list of nodes, each node's children listed in one shared array.

#include "runtime/ExpressionBindings.h"
#include "runtime/ExpressionFunctions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace runtime {

struct ExpressionNode {
    enum class Op : std::uint8_t {
        Number,
        Text,
        Name,
        Negate,
        Not,
        Add,
        Subtract,
        Multiply,
        Divide,
        Modulo,
        Concat,
        Equal,
        NotEqual,
        Less,
        LessEqual,
        Greater,
        GreaterEqual,
        And, // any number of children
        Or,  // any number of children
        Xor,
        Call,
    };

    Op op = Op::Number;
    ExpressionFunction function = ExpressionFunction::Upper; // of a Call
    std::uint32_t position = 0;                              // byte offset of its operator or name in the text
    std::uint32_t first = 0;                                 // children: children[first .. first + count)
    std::uint32_t count = 0;
    double number = 0;
    std::string text; // a text constant
    ExpressionBindings::Binding binding;
    std::string scratch; // the text this node made at its last evaluation

    bool givesTruth() const { return op == Op::Not || (op >= Op::Equal && op <= Op::Xor); }
};

struct ExpressionProgram {
    std::vector<ExpressionNode> nodes;
    std::vector<std::uint32_t> children;
    std::uint32_t root = 0;
};

} // namespace runtime
