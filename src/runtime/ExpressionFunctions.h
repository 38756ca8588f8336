#pragma once
// The functions of the expression language and the character-position text operations behind them. Positions
// and lengths count characters (UTF-8 code points) from 1, as the language does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

enum class ExpressionFunction : std::uint8_t {
    Upper,
    Lower,
    Clip,
    Left,
    Sub,
    Instring,
    Len,
    Today,
    Clock,
    Inlist,
    Int,
    Abs,
    Choose,
    Band,
    Bor,
    Bxor,
    Date,
    Day,
    Month,
    Year,
    Age,
};

struct ExpressionFunctionInfo {
    std::string_view name;
    ExpressionFunction function;
    std::uint8_t minArguments;
    std::uint8_t maxArguments; // anyArguments: no limit
};

inline constexpr std::uint8_t anyArguments = 255;

// The function of that name (any case), or nullptr.
const ExpressionFunctionInfo* findExpressionFunction(std::string_view name);

std::size_t characterCount(std::string_view text);
// The byte offset of character index (0-based); the text's size when past its end.
std::size_t characterOffset(std::string_view text, std::size_t index);

// SUB: length characters from position; a negative position counts from the end (-1 is the last character).
std::string_view subText(std::string_view text, double position, double length);
// INSTRING: the first place where needle starts when text is searched from start in steps of step characters
// (step > 0 forwards, step < 0 backwards, step 0 not allowed), given as the step count (position - 1) / |step| + 1,
// which is the character position when step is 1; 0 when not found.
double findText(std::string_view needle, std::string_view text, double step, double start);
// LEFT: text without its leading blanks, cut or filled with blanks to width characters (width < 0: as it is).
std::string_view leftText(std::string_view text, double width, std::string& scratch);
// AGE: how old someone born on day birth is on day base, written into out: up to 60 days as "n DAYS", then up to
// two years in whole months as "n MOS", then in whole years as "n YRS". False when either is no date or birth is
// after base.
bool ageText(std::int32_t birth, std::int32_t base, std::string& out);

} // namespace runtime
