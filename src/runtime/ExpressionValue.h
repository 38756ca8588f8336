#pragma once
// A value of the expression language of filters and order expressions: a number or a text.
//
// Conversion rules (one set, used by every operator and function):
// - Two texts compare as texts, ignoring trailing blanks, case-sensitively. Any other pair compares as numbers.
// - A text is read as a number the way the pictures read a plain number (readNumber: blanks around a sign and
//   digits with an optional decimal point, " -3.5 ", "1,200"); any other text reads as 0.
// - A number is written as text the way the pictures write a plain number: "72768", "-1", "0.3".
// - As a condition, a number is true when it is not 0 and a text when it holds something other than blanks.
//   Comparisons and the logical operators give 1 or 0.
// A text value is a view: of a record buffer, of a bound variable, or of the scratch buffer of the expression
// that produced it. It stays valid until that expression is evaluated again or the buffer changes.

#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

class ExpressionValue {
public:
    enum class Kind : std::uint8_t { Number, Text };

    ExpressionValue() = default;
    static ExpressionValue number(double value) {
        ExpressionValue v;
        v.number_ = value;
        return v;
    }
    static ExpressionValue text(std::string_view value) {
        ExpressionValue v;
        v.kind_ = Kind::Text;
        v.text_ = value;
        return v;
    }
    static ExpressionValue truth(bool value) { return number(value ? 1 : 0); }

    Kind kind() const { return kind_; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isText() const { return kind_ == Kind::Text; }

    // The number, or the text read as a number.
    double toNumber() const;
    // The text itself, or the number written into scratch.
    std::string_view toText(std::string& scratch) const;
    // Appends the value's text to out.
    void appendText(std::string& out) const;
    std::string toString() const;
    // True or false as a condition.
    bool isTrue() const;

private:
    Kind kind_ = Kind::Number;
    double number_ = 0;
    std::string_view text_;
};

// -1, 0 or 1 by the comparison rule above.
int compareValues(const ExpressionValue& a, const ExpressionValue& b);

} // namespace runtime
