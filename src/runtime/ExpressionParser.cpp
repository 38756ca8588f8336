/*
 * Turns expression text into a tree of nodes in two passes: a tokenizer reads the whole text into
 * a token list, then a recursive-descent parser walks that list and appends nodes to the program.
 * Each precedence level has a parse method that reads its operands through the next tighter level
 * and hands back a node index through its out parameter. Children are appended before their
 * parent, so the root comes last. The first failure is written to the shared error and false is
 * passed straight up. Positions are byte offsets until parseExpression converts the failing one to
 * a character count.
 */
#include "runtime/ExpressionParser.h"

#include "runtime/FixedText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace runtime {

namespace {

using Op = ExpressionNode::Op;

// Deeper trees than this are refused, so that neither reading nor evaluating can exhaust a thread's stack.
constexpr int maxDepth = 200;
// Also keeps byte offsets and lengths far inside the 32 bits that tokens and nodes give them.
constexpr std::size_t maxTextSize = std::size_t{1} << 24;

// Messages that end in a blank are prefixes: the offending character, token or name is appended to
// them.
const std::string msgEmpty = "The expression is empty";
const std::string msgTooLong = "The expression is too long";
const std::string msgUnexpectedCharacter = "Unexpected character ";
const std::string msgOpenText = "Text constant without its closing quote";
const std::string msgMalformedNumber = "Malformed number";
const std::string msgNumberTooLarge = "Number too large";
const std::string msgUnexpectedEnd = "Unexpected end of the expression";
const std::string msgExpectedValue = "Expected a value instead of ";
const std::string msgExpectedOperator = "Expected an operator instead of ";
const std::string msgMissingParenthesis = "Missing closing parenthesis";
const std::string msgExpectedParenthesis = "Expected ')' instead of ";
const std::string msgExpectedCommaOrParenthesis = "Expected ',' or ')' instead of ";
const std::string msgUnknownName = "Unknown name ";
const std::string msgUnknownFunction = "Unknown function ";
const std::string msgTooDeep = "The expression is nested too deeply";

// One lexical unit. Position and length are in bytes and cover the source spelling, quotes
// included, so a message can show the token as it was typed.
struct Token {
    enum class Kind : std::uint8_t {
        End,
        Number,
        Text,
        Name,
        LeftParenthesis,
        RightParenthesis,
        Comma,
        Plus,
        Minus,
        Star,
        Slash,
        Percent,
        Ampersand,
        Equal,
        NotEqual,
        Less,
        LessEqual,
        Greater,
        GreaterEqual,
        Not,
        And,
        Or,
        Xor,
    };
    Kind kind = Kind::End;
    std::uint32_t position = 0;
    std::uint32_t length = 0;
    // Set for a Number token; the other kinds leave it at 0.
    double number = 0;
    std::string text; // a text constant without its quotes
};
using Kind = Token::Kind;

// The cast matters here and in the helpers below: the ctype functions are undefined for negative
// values, which a plain char can hold for bytes above 127.
bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
// A colon may stand inside a name but not start one, so A:B is a single name.
bool isNamePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':';
}
bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c));
}
bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c));
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Splits the text into tokens. at_ is the first byte not yet consumed; a reader that succeeds must
// leave it just past its token, because run derives the token's length from it.
class Tokenizer {
public:
    Tokenizer(std::string_view text, ExpressionError& error) : text_(text), error_(error) {}

    bool run(std::vector<Token>& tokens) {
        while (true) {
            while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
                ++at_;
            Token token;
            token.position = static_cast<std::uint32_t>(at_);
            // The list is closed by an End token of length 0 placed at the text's size. The parser
            // depends on it: it never has to test for running off the list, and errors at the end
            // get a position.
            if (at_ == text_.size()) {
                tokens.push_back(token);
                return true;
            }
            if (!next(token))
                return false;
            token.length = static_cast<std::uint32_t>(at_ - token.position);
            tokens.push_back(std::move(token));
        }
    }

private:
    bool fail(std::size_t position, std::string message) {
        error_.position = position;
        error_.message = std::move(message);
        return false;
    }

    // Looks one byte ahead of at_; false at the end of the text, so a trailing operator character
    // is read as the one-character form.
    bool peekIs(char c) const { return at_ + 1 < text_.size() && text_[at_ + 1] == c; }

    bool operatorToken(Token& token, Kind kind, std::size_t length) {
        token.kind = kind;
        at_ += length;
        return true;
    }

    bool next(Token& token) {
        char c = text_[at_];
        // A point starts a number only when a digit follows, so a lone point ends up as an
        // unexpected character.
        if (isDigit(c) || (c == '.' && at_ + 1 < text_.size() && isDigit(text_[at_ + 1])))
            return number(token);
        if (isNameStart(c))
            return name(token);
        if (c == '\'')
            return textConstant(token);
        switch (c) {
        case '(':
            return operatorToken(token, Kind::LeftParenthesis, 1);
        case ')':
            return operatorToken(token, Kind::RightParenthesis, 1);
        case ',':
            return operatorToken(token, Kind::Comma, 1);
        case '+':
            return operatorToken(token, Kind::Plus, 1);
        case '-':
            return operatorToken(token, Kind::Minus, 1);
        case '*':
            return operatorToken(token, Kind::Star, 1);
        case '/':
            return operatorToken(token, Kind::Slash, 1);
        case '%':
            return operatorToken(token, Kind::Percent, 1);
        case '&':
            return operatorToken(token, Kind::Ampersand, 1);
        // The two-character forms are tested before the single one. Both characters must touch: "=
        // <" gives two tokens, and the parser then refuses the second for want of a value.
        case '=':
            if (peekIs('<'))
                return operatorToken(token, Kind::LessEqual, 2);
            if (peekIs('>'))
                return operatorToken(token, Kind::GreaterEqual, 2);
            return operatorToken(token, Kind::Equal, 1);
        case '<':
            if (peekIs('>'))
                return operatorToken(token, Kind::NotEqual, 2);
            if (peekIs('='))
                return operatorToken(token, Kind::LessEqual, 2);
            return operatorToken(token, Kind::Less, 1);
        case '>':
            if (peekIs('='))
                return operatorToken(token, Kind::GreaterEqual, 2);
            return operatorToken(token, Kind::Greater, 1);
        // The tilde negates the comparison that follows it, so ~< becomes GreaterEqual and ~>
        // becomes LessEqual. Standing alone it yields the same kind as the word NOT.
        case '~':
            if (peekIs('='))
                return operatorToken(token, Kind::NotEqual, 2);
            if (peekIs('<'))
                return operatorToken(token, Kind::GreaterEqual, 2);
            if (peekIs('>'))
                return operatorToken(token, Kind::LessEqual, 2);
            return operatorToken(token, Kind::Not, 1);
        default:
            break;
        }
        // Takes in the UTF-8 continuation bytes (10xxxxxx) after the first byte, so that the
        // message quotes a whole character and not a broken piece of one.
        std::size_t length = 1;
        while (at_ + length < text_.size() && (static_cast<unsigned char>(text_[at_ + length]) & 0xC0) == 0x80)
            ++length;
        return fail(at_, msgUnexpectedCharacter + quoted(text_.substr(at_, length)));
    }

    // Decimal numbers ("12", "3.5", ".5") and hexadecimal ones with an h after them ("0FFh").
    bool number(Token& token) {
        // The hexadecimal reading is tried first, since its digits may be letters that the decimal
        // scan would stop at. For "0FFh" the run is 0FF and the h after it makes the value 255;
        // for "12" no h follows and the decimal scan starts over from the same place.
        std::size_t start = at_;
        std::size_t end = start;
        while (end < text_.size() && isHexDigit(text_[end]))
            ++end;
        // The h must end the word. In "12hx" it does not, so the decimal scan stops at the h and
        // reports a malformed number.
        if (end < text_.size() && (text_[end] == 'h' || text_[end] == 'H') &&
            (end + 1 == text_.size() || !isNamePart(text_[end + 1]))) {
            unsigned long long value = 0;
            auto [ptr, ec] = std::from_chars(text_.data() + start, text_.data() + end, value, 16);
            if (ec == std::errc::result_out_of_range)
                return fail(start, msgNumberTooLarge);
            token.kind = Kind::Number;
            // A double holds whole numbers exactly up to 2^53; larger hexadecimal constants may be
            // rounded here.
            token.number = static_cast<double>(value);
            at_ = end + 1;
            return true;
        }
        end = start;
        while (end < text_.size() && isDigit(text_[end]))
            ++end;
        if (end < text_.size() && text_[end] == '.')
            for (++end; end < text_.size() && isDigit(text_[end]);)
                ++end;
        // A number may not run into a name or a second point. This refuses "12abc" and "1.2.3",
        // and also "1e5", because exponents are not part of the language.
        if (end < text_.size() && (isNamePart(text_[end]) || text_[end] == '.'))
            return fail(start, msgMalformedNumber);
        double value = 0;
        auto [ptr, ec] = std::from_chars(text_.data() + start, text_.data() + end, value, std::chars_format::fixed);
        if (ec == std::errc::result_out_of_range || !std::isfinite(value))
            return fail(start, msgNumberTooLarge);
        token.kind = Kind::Number;
        token.number = value;
        at_ = end;
        return true;
    }

    bool name(Token& token) {
        std::size_t end = at_ + 1;
        while (end < text_.size() && isNamePart(text_[end]))
            ++end;
        std::string_view word = text_.substr(at_, end - at_);
        // The whole word is compared, so ORDER stays a name although it begins with OR. The four
        // keywords get kinds of their own and can therefore not serve as names of values or
        // functions.
        token.kind = equalNoCase(word, "AND")   ? Kind::And
                     : equalNoCase(word, "OR")  ? Kind::Or
                     : equalNoCase(word, "XOR") ? Kind::Xor
                     : equalNoCase(word, "NOT") ? Kind::Not
                                                : Kind::Name;
        at_ = end;
        return true;
    }

    // 'text', with '' standing for one quote.
    bool textConstant(Token& token) {
        // During the loop at_ stands on the last quote consumed, and the piece after it is still
        // to be copied. For 'it''s' the doubled quote at bytes 3 and 4 appends it' (one quote
        // kept) and moves at_ to 4; the closing quote at byte 6 then appends s, giving it's. An
        // unclosed constant is reported at its opening quote, which is why start is kept apart.
        std::size_t start = at_;
        for (std::size_t i = at_ + 1; i < text_.size(); ++i) {
            if (text_[i] != '\'')
                continue;
            if (i + 1 < text_.size() && text_[i + 1] == '\'') {
                token.text.append(text_.substr(at_ + 1, i + 1 - (at_ + 1)));
                at_ = ++i;
                continue;
            }
            token.text.append(text_.substr(at_ + 1, i - (at_ + 1)));
            token.kind = Kind::Text;
            at_ = i + 1;
            return true;
        }
        return fail(start, msgOpenText);
    }

    std::string_view text_;
    ExpressionError& error_;
    std::size_t at_ = 0;
};

// Builds the program from the token list. It needs a list that ends in an End token and a program
// that is still empty, because depths_ is indexed by node number.
class Parser {
public:
    Parser(std::string_view text, std::vector<Token> tokens, const ExpressionBindings& bindings,
           ExpressionProgram& program, ExpressionError& error)
        : text_(text), tokens_(std::move(tokens)), bindings_(bindings), program_(program), error_(error) {}

    bool run() {
        // Checked here so that an empty or blank text gets its own message instead of the
        // unexpected end that parsePrimary would report.
        if (current().kind == Kind::End)
            return fail(current().position, msgEmpty);
        std::uint32_t root = 0;
        if (!parseOr(root))
            return false;
        // A complete expression was read but tokens remain. For "1 2" an operator is missing
        // between two values; for "1 )" the parenthesis itself is the surplus, so the wording
        // differs.
        if (current().kind != Kind::End)
            return fail(current().position,
                        (startsValue(current().kind) ? msgExpectedOperator : "Unexpected ") + describe(current()));
        program_.root = root;
        return true;
    }

private:
    // Counts the parser's live recursion for the length of a scope; the destructor undoes the
    // count on every return path, early failures included. It guards the stack while reading,
    // before there are nodes whose depth could be measured.
    class Nesting {
    public:
        explicit Nesting(int& depth) : depth_(depth) { ++depth_; }
        ~Nesting() { --depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        int& depth_;
    };

    const Token& current() const { return tokens_[at_]; }
    // Stops at the final End token, so current() stays valid however often this is called.
    void advance() { at_ = std::min(at_ + 1, tokens_.size() - 1); }

    bool fail(std::uint32_t position, std::string message) {
        error_.position = position;
        error_.message = std::move(message);
        return false;
    }

    static bool startsValue(Kind kind) {
        return kind == Kind::Number || kind == Kind::Text || kind == Kind::Name || kind == Kind::LeftParenthesis;
    }

    std::string describe(const Token& token) const { return quoted(text_.substr(token.position, token.length)); }

    // Appends a node whose children already exist and fails only when the tree would grow too
    // deep. Callers may pass the same variable as out and inside children: the list has copied the
    // old index before out is overwritten.
    bool node(std::uint32_t& out, Op op, std::uint32_t position, const std::vector<std::uint32_t>& children) {
        // A node is one level deeper than its deepest child. This catches long chains that the
        // loops read without recursion: each + in 1+1+1... puts the tree so far under a new node,
        // so 200 terms reach depth 200 and the 201st is refused.
        int depth = 1;
        for (std::uint32_t child : children)
            depth = std::max(depth, depths_[child] + 1);
        if (depth > maxDepth)
            return fail(position, msgTooDeep);
        ExpressionNode n;
        n.op = op;
        n.position = position;
        // The children go into the shared array as one unbroken run, which first and count
        // describe. Nested nodes have already written theirs, so runs do not interleave.
        n.first = static_cast<std::uint32_t>(program_.children.size());
        n.count = static_cast<std::uint32_t>(children.size());
        program_.children.insert(program_.children.end(), children.begin(), children.end());
        out = static_cast<std::uint32_t>(program_.nodes.size());
        program_.nodes.push_back(std::move(n));
        depths_.push_back(depth);
        return true;
    }

    // Loosest level, and the entry point for the whole text, for parentheses and for arguments. As
    // those nest through here, the recursion limit is tested here.
    bool parseOr(std::uint32_t& out) {
        Nesting nesting(nesting_);
        if (nesting_ > maxDepth)
            return fail(current().position, msgTooDeep);
        if (!parseAnd(out))
            return false;
        // OR and XOR share one level and group from left to right. "a OR b OR c XOR d" first
        // gathers a, b and c into one Or node, then makes an Xor of that node and d.
        while (current().kind == Kind::Or || current().kind == Kind::Xor) {
            std::uint32_t position = current().position;
            if (current().kind == Kind::Xor) {
                advance();
                std::uint32_t right = 0;
                if (!parseAnd(right) || !node(out, Op::Xor, position, {out, right}))
                    return false;
                continue;
            }
            // A run of ORs becomes a single node with many children, so its length does not count
            // against the depth limit. What was read so far, possibly an Xor node, is the first
            // term.
            std::vector<std::uint32_t> terms{out};
            while (current().kind == Kind::Or) {
                advance();
                if (!parseAnd(terms.emplace_back()))
                    return false;
            }
            if (!node(out, Op::Or, position, terms))
                return false;
        }
        return true;
    }

    // A single operand is passed up unchanged, without an And node; a run of ANDs becomes one flat
    // node, as with OR.
    bool parseAnd(std::uint32_t& out) {
        if (!parseNot(out))
            return false;
        if (current().kind != Kind::And)
            return true;
        std::uint32_t position = current().position;
        std::vector<std::uint32_t> terms{out};
        while (current().kind == Kind::And) {
            advance();
            // The operand is written straight into the new element. That is sound because terms is
            // local and does not grow until the call has returned.
            if (!parseNot(terms.emplace_back()))
                return false;
        }
        return node(out, Op::And, position, terms);
    }

    // NOT covers a whole comparison: "NOT a = b" means NOT (a = b). It is not accepted as an
    // operand further in, so "a = NOT b" fails in parsePrimary unless parentheses are used.
    // Repeated NOTs recurse, hence the nesting check.
    bool parseNot(std::uint32_t& out) {
        if (current().kind != Kind::Not)
            return parseComparison(out);
        Nesting nesting(nesting_);
        if (nesting_ > maxDepth)
            return fail(current().position, msgTooDeep);
        std::uint32_t position = current().position;
        advance();
        std::uint32_t operand = 0;
        return parseNot(operand) && node(out, Op::Not, position, {operand});
    }

    static bool comparison(Kind kind, Op& op) {
        switch (kind) {
        case Kind::Equal:
            op = Op::Equal;
            return true;
        case Kind::NotEqual:
            op = Op::NotEqual;
            return true;
        case Kind::Less:
            op = Op::Less;
            return true;
        case Kind::LessEqual:
            op = Op::LessEqual;
            return true;
        case Kind::Greater:
            op = Op::Greater;
            return true;
        case Kind::GreaterEqual:
            op = Op::GreaterEqual;
            return true;
        default:
            return false;
        }
    }

    // One level of left-to-right binary operators.
    template <typename Operand, typename Classify>
    bool binaryLevel(std::uint32_t& out, Operand operand, Classify classify) {
        // Each turn of the loop makes the tree so far the left child of the next operator: 8 - 3 -
        // 2 becomes (8 - 3) - 2, which is 3. Comparisons go the same way, so 1 < 2 < 3 compares
        // the result of 1 < 2 with 3.
        if (!(this->*operand)(out))
            return false;
        // The classifiers may write op even when they answer false, so its value counts only
        // inside the loop.
        Op op{};
        while (classify(current().kind, op)) {
            std::uint32_t position = current().position;
            advance();
            std::uint32_t right = 0;
            if (!(this->*operand)(right) || !node(out, op, position, {out, right}))
                return false;
        }
        return true;
    }

    bool parseComparison(std::uint32_t& out) { return binaryLevel(out, &Parser::parseConcat, comparison); }

    bool parseConcat(std::uint32_t& out) {
        return binaryLevel(out, &Parser::parseSum, [](Kind kind, Op& op) {
            op = Op::Concat;
            return kind == Kind::Ampersand;
        });
    }

    bool parseSum(std::uint32_t& out) {
        return binaryLevel(out, &Parser::parseProduct, [](Kind kind, Op& op) {
            op = kind == Kind::Plus ? Op::Add : Op::Subtract;
            return kind == Kind::Plus || kind == Kind::Minus;
        });
    }

    bool parseProduct(std::uint32_t& out) {
        return binaryLevel(out, &Parser::parseUnary, [](Kind kind, Op& op) {
            op = kind == Kind::Star ? Op::Multiply : kind == Kind::Slash ? Op::Divide : Op::Modulo;
            return kind == Kind::Star || kind == Kind::Slash || kind == Kind::Percent;
        });
    }

    // Signs bind tighter than the binary operators, so -a * b is (-a) * b. They may be stacked, as
    // in 2 - -3 or --a, and recurse once for each sign.
    bool parseUnary(std::uint32_t& out) {
        if (current().kind != Kind::Minus && current().kind != Kind::Plus)
            return parsePrimary(out);
        Nesting nesting(nesting_);
        if (nesting_ > maxDepth)
            return fail(current().position, msgTooDeep);
        bool negate = current().kind == Kind::Minus;
        std::uint32_t position = current().position;
        advance();
        std::uint32_t operand = 0;
        if (!parseUnary(operand))
            return false;
        if (!negate) { // unary plus makes a number of its operand
            return node(out, Op::Add, position, {operand, constant(0, position)});
        }
        return node(out, Op::Negate, position, {operand});
    }

    // Appends a Number node and returns its index. The result of node can be ignored, here and for
    // the other childless nodes, since a depth of 1 cannot exceed the limit. The value is set
    // through the index because appending may move the nodes.
    std::uint32_t constant(double value, std::uint32_t position) {
        std::uint32_t index = 0;
        node(index, Op::Number, position, {});
        program_.nodes[index].number = value;
        return index;
    }

    bool parsePrimary(std::uint32_t& out) {
        const Token& token = current();
        switch (token.kind) {
        case Kind::Number:
            out = constant(token.number, token.position);
            advance();
            return true;
        case Kind::Text:
            node(out, Op::Text, token.position, {});
            program_.nodes[out].text = token.text;
            advance();
            return true;
        case Kind::LeftParenthesis: {
            // Parentheses leave no node of their own; they only restart at the loosest level, and
            // the inner tree's index is handed on.
            advance();
            if (!parseOr(out))
                return false;
            if (current().kind != Kind::RightParenthesis)
                return fail(current().position, current().kind == Kind::End
                                                    ? msgMissingParenthesis
                                                    : msgExpectedParenthesis + describe(current()));
            advance();
            return true;
        }
        case Kind::Name:
            return parseName(out);
        case Kind::End:
            return fail(token.position, msgUnexpectedEnd);
        default:
            return fail(token.position, msgExpectedValue + describe(token));
        }
    }

    bool parseName(std::uint32_t& out) {
        const Token& token = current();
        std::string_view name = text_.substr(token.position, token.length);
        std::uint32_t position = token.position;
        advance();
        // A following parenthesis alone decides between call and value. Blanks are gone by now, so
        // "LEN (x)" is a call too, while a function's name without a parenthesis is looked up in
        // the bindings.
        if (current().kind == Kind::LeftParenthesis)
            return parseCall(out, name, position);
        const ExpressionBindings::Binding* binding = bindings_.find(name);
        if (!binding)
            return fail(position, msgUnknownName + std::string(name));
        node(out, Op::Name, position, {});
        // The binding is stored in the node, so the name is resolved once, while parsing.
        program_.nodes[out].binding = *binding;
        return true;
    }

    bool parseCall(std::uint32_t& out, std::string_view name, std::uint32_t position) {
        // Looked up before the arguments are read, so an unknown function is reported ahead of
        // mistakes inside its parentheses.
        const ExpressionFunctionInfo* info = findExpressionFunction(name);
        if (!info)
            return fail(position, msgUnknownFunction + std::string(name));
        advance(); // (
        std::vector<std::uint32_t> arguments;
        // The empty list is accepted only here. After a comma parseOr must find a value, so
        // "LEN(a,)" fails at the closing parenthesis.
        if (current().kind == Kind::RightParenthesis) {
            advance();
        } else {
            while (true) {
                if (!parseOr(arguments.emplace_back()))
                    return false;
                if (current().kind == Kind::Comma) {
                    advance();
                    continue;
                }
                if (current().kind == Kind::RightParenthesis) {
                    advance();
                    break;
                }
                return fail(current().position, current().kind == Kind::End
                                                    ? msgMissingParenthesis
                                                    : msgExpectedCommaOrParenthesis + describe(current()));
            }
        }
        // The count is checked once the list is closed, and the error points at the function's
        // name, not at an argument.
        if (arguments.size() < info->minArguments ||
            (info->maxArguments != anyArguments && arguments.size() > info->maxArguments))
            return fail(position, argumentsMessage(*info));
        if (!node(out, Op::Call, position, arguments))
            return false;
        program_.nodes[out].function = info->function;
        return true;
    }

    // Words the limits from the table entry: a minimum of 1 and a maximum of 2 give "takes 1 to 2
    // arguments", equal limits give one count, and no maximum gives "at least".
    static std::string argumentsMessage(const ExpressionFunctionInfo& info) {
        std::string name(info.name);
        auto count = [](int n) { return std::to_string(n) + (n == 1 ? " argument" : " arguments"); };
        if (info.maxArguments == anyArguments)
            return name + " takes at least " + count(info.minArguments);
        if (info.minArguments == info.maxArguments)
            return name + " takes " + count(info.minArguments);
        return name + " takes " + std::to_string(info.minArguments) + " to " + count(info.maxArguments);
    }

    std::string_view text_;
    std::vector<Token> tokens_;
    const ExpressionBindings& bindings_;
    ExpressionProgram& program_;
    ExpressionError& error_;
    std::size_t at_ = 0;
    int nesting_ = 0;
    // Height of the subtree under each node, parallel to program_.nodes; node must push to both
    // together.
    std::vector<int> depths_;
};

} // namespace

bool parseExpression(std::string_view text, const ExpressionBindings& bindings, ExpressionProgram& program,
                     ExpressionError& error) {
    // Both outputs are cleared first: the parser counts node indices from 0, and an old error must
    // not survive a success.
    program = {};
    error = {};
    bool ok = false;
    if (text.size() > maxTextSize) {
        error.message = msgTooLong;
    } else {
        std::vector<Token> tokens;
        ok = Tokenizer(text, error).run(tokens) && Parser(text, std::move(tokens), bindings, program, error).run();
    }
    if (!ok) {
        // Converts the byte offset to the number of characters before the error. In "é+" the
        // missing operand is at byte 3, which becomes 2, because é takes two bytes. The program is
        // then emptied so that no half-built tree is left to evaluate.
        error.position = characterCount(text.substr(0, std::min(error.position, text.size())));
        program = {};
    }
    return ok;
}

} // namespace runtime
