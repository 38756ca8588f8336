#pragma once
// Reads the text of an expression into a program, resolving names through the bindings and functions through
// the function table. Operator precedence, from the loosest to the tightest binding:
//   OR, XOR              (left to right)
//   AND
//   NOT, ~               (prefix)
//   =  <>  ~=  <  <=  =<  >  >=  =>  ~<  ~>
//   &                    (text concatenation)
//   +  -
//   *  /  %
//   -  +                 (prefix)
// then constants, names, function calls and parentheses. ~= is "not equal", ~< "not less", ~> "not greater";
// keywords and function names are read in any case.

#include "runtime/ExpressionBindings.h"
#include "runtime/ExpressionError.h"
#include "runtime/ExpressionProgram.h"

#include <string_view>

namespace runtime {

// False, with the error and its character position, when the text is not a valid expression.
bool parseExpression(std::string_view text, const ExpressionBindings& bindings, ExpressionProgram& program,
                     ExpressionError& error);

} // namespace runtime
