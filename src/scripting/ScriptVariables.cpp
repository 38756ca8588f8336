#include "scripting/ScriptVariables.h"

#include "common/DateToYYYYMMDD.h"
#include "common/FormatDate.h"
#include "runtime/Expression.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "scripting/ContactLine.h"
#include "scripting/FileActions.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {

using runtime::clip;
using runtime::fitUtf8;

namespace {

constexpr std::size_t ValueSize = sizeof(data::VarQEntry::StringValue);
constexpr std::size_t NameSize = sizeof(data::VarQEntry::Name);

// The names whose values "If Value..." always compares as numbers, and the mark that makes any name numeric.
constexpr std::array<std::string_view, 6> NumericTestNames = {kVarFileExists, kVarFileSize, kVarFileDate,
                                                              reserved::Date, kVarFileTime, reserved::Time};
constexpr char NumericTestMark = '#';

// Pictures of the reserved words.
constexpr std::string_view IsoDatePicture = "D10-";
constexpr std::string_view DayMonthYearPicture = "D05-";
constexpr std::string_view MonthDayYearPicture = "D01-";
constexpr std::string_view TimePicture = "t05";
constexpr std::string_view NowPicture = "t7";

// "CONTACT <number>" names a contact; the number stands in characters 9 to 32.
constexpr std::string_view ContactPrefix = "CONTACT ";
constexpr std::size_t ContactNumberSize = 24;

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The text being expanded, split at the scan position: the part before it, and the part from it on, kept back to
// front so that stepping on and inserting at the scan position cost only what they move. Cutting the end of a full
// buffer only moves a mark (tailCut_), so a value inserted again and again does not move the tail each time.
class ExpansionBuffer {
public:
    explicit ExpansionBuffer(std::string_view text) {
        text = fitUtf8(text, ExpansionBufferSize);
        ahead_.assign(text.rbegin(), text.rend());
        aheadNonBlank_ = static_cast<std::size_t>(std::count_if(text.begin(), text.end(), nonBlank));
    }

    std::size_t position() const { return before_.size(); }
    bool atEnd() const { return ahead_.size() == tailCut_; }
    char current() const { return ahead_.back(); }
    // The character after the current one (0 at the end).
    char next() const { return ahead_.size() - tailCut_ >= 2 ? ahead_[ahead_.size() - 2] : '\0'; }
    // Past the text without its trailing blanks.
    bool pastText() const { return aheadNonBlank_ == 0; }
    // Below the length of the text without its trailing blanks: something non-blank stands after this position.
    bool beforeLast() const { return aheadNonBlank_ > (atEnd() || !nonBlank(current()) ? 0 : 1); }

    void step() { before_.push_back(take()); }
    void erase() { take(); }

    // The text from position from up to the scan position.
    std::string_view since(std::size_t from) const { return std::string_view(before_).substr(from); }

    // Replaces the text from position from up to and including the current character by value, of which only what
    // fits the buffer is kept; the scan position is then the start of the value. Answers the length kept.
    std::size_t replace(std::size_t from, std::string_view value) {
        take();
        before_.resize(from);
        value = fitUtf8(value, ExpansionBufferSize - before_.size());
        ahead_.append(value.rbegin(), value.rend());
        aheadNonBlank_ += static_cast<std::size_t>(std::count_if(value.begin(), value.end(), nonBlank));
        const std::size_t size = before_.size() + ahead_.size() - tailCut_;
        if (size > ExpansionBufferSize)
            cutTail(size - ExpansionBufferSize);
        return value.size();
    }

    std::string text() const {
        std::string out = before_;
        out.append(ahead_.rbegin(), ahead_.rend() - static_cast<std::ptrdiff_t>(tailCut_));
        out.resize(clip(out).size());
        return out;
    }

private:
    static bool nonBlank(char c) { return c != ' '; }

    char take() {
        const char c = ahead_.back();
        ahead_.pop_back();
        aheadNonBlank_ -= nonBlank(c);
        return c;
    }

    // Drops count bytes from the end of the text, and the rest of a character cut in two.
    void cutTail(std::size_t count) {
        const std::size_t end = tailCut_ + count;
        while (tailCut_ < ahead_.size() && (tailCut_ < end || isContinuation(ahead_[tailCut_ - 1])))
            aheadNonBlank_ -= nonBlank(ahead_[tailCut_++]);
        if (tailCut_ > ExpansionBufferSize && tailCut_ > ahead_.size() / 2) {
            ahead_.erase(0, tailCut_);
            tailCut_ = 0;
        }
    }

    std::string before_;
    std::string ahead_; // reversed: the current character is the last
    std::size_t tailCut_ = 0;
    std::size_t aheadNonBlank_ = 0;
};

// Expands the reference whose "[" stands at the scan position. Nested references are expanded inside out, each
// inserted value scanned again from its first character. Answers the length of the value that replaced the whole
// reference (the scan position is its start), or nothing when the reference has no closing bracket within the
// text or within ReferenceLookLimit characters: it then stays as it is, and so does the rest of the text.
template <class Translate> std::optional<std::size_t> expandReference(ExpansionBuffer& buffer, Translate&& translate) {
    std::vector<std::size_t> openers{buffer.position()};
    buffer.step();
    for (std::size_t looked = 0;;) {
        if (buffer.pastText() || ++looked > ReferenceLookLimit)
            return std::nullopt;
        const char c = buffer.current();
        if (c == '[') {
            openers.push_back(buffer.position());
        } else if (c == ']') {
            const std::size_t opener = openers.back();
            openers.pop_back();
            const std::string value(clip(translate(fitUtf8(buffer.since(opener + 1), ReferenceNameSize))));
            const std::size_t kept = buffer.replace(opener, value);
            if (openers.empty())
                return kept;
            continue; // the inserted value is looked at from its first character
        }
        buffer.step();
    }
}

int sign(std::int64_t value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

bool findEntry(std::vector<data::VarQEntry>& entries, std::string_view key,
               std::vector<data::VarQEntry>::iterator& at) {
    at = std::lower_bound(entries.begin(), entries.end(), key, [](const data::VarQEntry& entry, std::string_view name) {
        return runtime::compareClipped(runtime::text(entry.Name), name) < 0;
    });
    return at != entries.end() && runtime::compareClipped(runtime::text(at->Name), key) == 0;
}

std::string variableKey(std::string_view name) {
    return std::string(fitUtf8(runtime::upper(clip(name)), NameSize));
}

} // namespace

std::int64_t NumericValue(std::string_view text) {
    // Rounded as a decimal, half away from zero: the number is written back as the plain text it stands for
    // ("12.345", not the binary fraction just below it) and the hundredths are read from that text.
    constexpr std::int64_t limit = 92'000'000'000'000'000;
    const std::string plain = runtime::plainNumber(runtime::readNumber(text));
    const bool negative = !plain.empty() && plain.front() == '-';
    const std::string_view digits = std::string_view(plain).substr(negative ? 1 : 0);
    const std::size_t point = std::min(digits.find('.'), digits.size());
    std::int64_t hundredths = 0;
    for (char c : digits.substr(0, point)) {
        if (hundredths > limit / 1000)
            return negative ? -limit : limit;
        hundredths = hundredths * 10 + (c - '0');
    }
    const std::string_view fraction = point < digits.size() ? digits.substr(point + 1) : std::string_view{};
    for (std::size_t i = 0; i < 2; ++i)
        hundredths = hundredths * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    if (fraction.size() > 2 && fraction[2] >= '5')
        ++hundredths;
    return negative ? -hundredths : hundredths;
}

ScriptVariables::ScriptVariables(data::GlobalQueue<data::VarQEntry>& queue, VariableEnvironment& environment,
                                 EventLogSink& log, const runtime::Clock& clock,
                                 const runtime::ExpressionBindings* bindings)
    : queue_(queue), environment_(environment), log_(log), clock_(clock), bindings_(bindings) {}

std::string ScriptVariables::TranslateText(std::string_view text) {
    ExpansionBuffer buffer(text);
    const auto translate = [this](std::string_view name) { return TranslateVariable(name); };
    while (buffer.beforeLast()) {
        if (buffer.current() != '[') {
            buffer.step();
            continue;
        }
        const char next = buffer.next();
        if (next == '[' || next == ']') {
            // "[[" stands for "[" and "[]" for "]"; the character after the one kept is not looked at.
            buffer.erase();
            buffer.step();
            if (!buffer.atEnd())
                buffer.step();
            continue;
        }
        const std::optional<std::size_t> kept = expandReference(buffer, translate);
        if (!kept)
            break;
        // An inserted value is looked at again from its second character. An empty one leaves the character that
        // followed the reference here, and that one has not been looked at yet.
        if (*kept > 0)
            buffer.step();
    }
    return buffer.text();
}

std::string ScriptVariables::TranslateVariable(std::string_view name) {
    if (environment_.DebugMode())
        log_.WriteLog(name, LogTranslateVariable);
    const std::string key = runtime::upper(clip(name));
    if (std::optional<std::string> value = reservedWord(key))
        return *value;
    if (!name.empty() && name.front() == '=') {
        std::string value = EvaluateExpression(name.substr(1));
        if (!clip(value).empty())
            return value;
    }
    if (std::optional<std::string> line = contactLine(key))
        return *line;
    return variableText(key);
}

std::optional<std::string> ScriptVariables::reservedWord(std::string_view key) {
    using runtime::formatPicture;
    namespace r = reserved;
    const runtime::Moment now = clock_.now();
    const auto picture = [](std::int32_t date, std::string_view pic) {
        return formatPicture(static_cast<double>(date), pic);
    };
    // The picture's text without its hyphens (characters 1-2, 4-5 and 7-8).
    const auto digits = [](const std::string& dated) {
        std::string out;
        for (std::size_t at : {0, 3, 6})
            if (at < dated.size())
                out += dated.substr(at, 2);
        return out;
    };
    if (key == r::IsoDate)
        return picture(now.date, IsoDatePicture);
    if (key == r::DayMonthYear)
        return picture(now.date, DayMonthYearPicture);
    if (key == r::MonthDayYear)
        return picture(now.date, MonthDayYearPicture);
    if (key == r::DayMonthYearDigits)
        return digits(picture(now.date, DayMonthYearPicture));
    if (key == r::MonthDayYearDigits)
        return digits(picture(now.date, MonthDayYearPicture));
    if (key == r::Date)
        return DateToYYYYMMDD(now.date);
    if (key == r::Yesterday8)
        return DateToYYYYMMDD(now.date - 1);
    if (key == r::Tomorrow8)
        return DateToYYYYMMDD(now.date + 1);
    if (key == r::Today)
        return FormatDate(now.date, environment_.DateFormat());
    if (key == r::Yesterday)
        return FormatDate(now.date - 1, environment_.DateFormat());
    if (key == r::Tomorrow)
        return FormatDate(now.date + 1, environment_.DateFormat());
    if (key == r::Time)
        return formatPicture(static_cast<double>(now.time), TimePicture);
    if (key == r::Now)
        return formatPicture(static_cast<double>(now.time), NowPicture);
    if (key == r::Clipboard)
        return std::string(clip(environment_.ClipboardText()));
    if (key == r::Focus)
        return std::string(fitUtf8(environment_.FocusText(), FocusTextSize));
    return std::nullopt;
}

std::optional<std::string> ScriptVariables::contactLine(std::string_view key) {
    if (!key.starts_with(ContactPrefix))
        return std::nullopt;
    const double number = runtime::readNumber(key.substr(ContactPrefix.size(), ContactNumberSize));
    data::CONTACT row{};
    if (!environment_.FetchContact(static_cast<std::int32_t>(number), row))
        return std::nullopt;
    return ContactLine(row);
}

std::string ScriptVariables::variableText(std::string_view key) {
    const std::string name(fitUtf8(key, NameSize));
    return queue_.with([&](std::vector<data::VarQEntry>& entries) {
        std::vector<data::VarQEntry>::iterator at;
        return findEntry(entries, name, at) ? std::string(runtime::text(at->StringValue)) : std::string();
    });
}

std::optional<data::VarQEntry> ScriptVariables::Find(std::string_view name) {
    const std::string key = variableKey(name);
    return queue_.with([&](std::vector<data::VarQEntry>& entries) -> std::optional<data::VarQEntry> {
        std::vector<data::VarQEntry>::iterator at;
        if (findEntry(entries, key, at))
            return *at;
        return std::nullopt;
    });
}

std::optional<std::string> ScriptVariables::evaluate(std::string_view expression) {
    const runtime::ExpressionBindings none;
    runtime::Expression compiled = runtime::Expression::compile(expression, bindings_ ? *bindings_ : none, &clock_);
    if (!compiled.valid())
        return std::nullopt;
    const std::optional<runtime::ExpressionValue> value = compiled.evaluate();
    if (!value)
        return std::nullopt;
    return value->toString();
}

std::string ScriptVariables::EvaluateExpression(std::string_view expression) {
    const bool debug = environment_.DebugMode();
    if (debug)
        log_.WriteLog(expression, LogEvaluation);
    std::string result = evaluate(expression).value_or(std::string());
    if (debug)
        log_.WriteLog(std::string(LogEvaluationResult) + result, LogEvaluation);
    return result;
}

void ScriptVariables::SetVariable(std::string_view name, std::string_view value) {
    std::string text(fitUtf8(TranslateText(value), ValueSize));
    // A value the evaluator rejects is kept as it was expanded, "=" and all.
    if (!text.empty() && text.front() == '=')
        if (std::optional<std::string> result = evaluate(std::string_view(text).substr(1)))
            text = fitUtf8(*result, ValueSize);
    const std::string key = variableKey(name);
    if (clip(key) == reserved::Clipboard) {
        environment_.SetClipboardText(clip(text));
        return;
    }
    const std::int64_t number = NumericValue(text);
    queue_.with([&](std::vector<data::VarQEntry>& entries) {
        std::vector<data::VarQEntry>::iterator at;
        if (!findEntry(entries, key, at)) {
            at = entries.insert(at, data::VarQEntry{});
            runtime::setText(at->Name, key);
        }
        runtime::setText(at->StringValue, text);
        at->Value = number;
    });
}

bool ScriptVariables::TestValue(std::string_view name, std::string_view op, std::string_view compareValue) {
    const std::string key = runtime::upper(clip(name));
    const bool numeric =
        std::any_of(NumericTestNames.begin(), NumericTestNames.end(),
                    [&](std::string_view numericName) { return runtime::upper(numericName) == key; }) ||
        name.find(NumericTestMark) != std::string_view::npos;
    const std::string left(fitUtf8(TranslateVariable(name), ValueSize));
    const std::string right =
        !compareValue.empty() && compareValue.front() == '[' ? TranslateText(compareValue) : std::string(compareValue);
    const std::int64_t leftNumber = NumericValue(left);
    const std::int64_t rightNumber = NumericValue(right);
    const int order = leftNumber != 0 || rightNumber != 0 || numeric ? sign(leftNumber - rightNumber)
                                                                     : runtime::compareClipped(left, right);
    const std::string_view how = clip(op);
    if (how == compare::Equal)
        return order == 0;
    if (how == compare::NotGreater)
        return order <= 0;
    if (how == compare::Less)
        return order < 0;
    if (how == compare::NotLess)
        return order >= 0;
    if (how == compare::Greater)
        return order > 0;
    if (how == compare::Different)
        return order != 0;
    return false;
}

} // namespace engine
