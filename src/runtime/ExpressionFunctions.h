#pragma once
// The functions of the expression language and the character-position text operations behind them. Positions
// and lengths count characters (UTF-8 code points) from 1, as the language does. Names are read in any case.
//   UPPER(t), LOWER(t)        t with ASCII and Latin-1 letters folded
//   CLIP(t)                   t without trailing blanks
//   LEFT(t [,n])              t without leading blanks, cut or filled with blanks to n characters
//   SUB(t, p, n)              n characters from position p (p < 0 counts from the end)
//   INSTRING(s, t [,step [,start]])  where s first stands in t (see findText); step defaults to the length of s
//   LEN(t)                    the number of characters
//   TODAY(), CLOCK()          today's day number and the time of day, from one reading of the clock
//   INLIST(v, a, b, ...)      1 when v equals a, 2 when b, ...; 0 when none (equal as "=" compares)
//   INT(x), ABS(x)            x cut to a whole number; without its sign
//   CHOOSE(n, a, b, ...)      the n-th value, the last one when n is out of range;
//   CHOOSE(c, a, b)           with a comparison or logical c: a when c holds, else b; CHOOSE(c) gives 1 or 0
//   BAND, BOR, BXOR(x, y)     bitwise and, or, exclusive or of the whole numbers
//   DATE(m, d, y)             the day number, with the runtime's carry and borrow (0 outside 1801..9999)
//   DAY(d), MONTH(d), YEAR(d) parts of a day number (0 for no date)
//   AGE(d [,base])            how old on base (today when left out): "n DAYS", "n MOS" or "n YRS" (see ageText)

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
