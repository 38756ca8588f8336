#pragma once
// Script variables and text expansion. Script steps keep named values in VarQ; any text a task or a step shows,
// starts or types may name them, and a set of reserved words, in square brackets: "Dear [NAME], today is [TODAY]".
// TranslateText expands such a text, TranslateVariable gives the value of one name, SetVariable stores a value
// (an "=" value is evaluated first) and TestValue carries out the "If Value..." comparison.
//
// Expansion is bounded: the text lives in a buffer of ExpansionBufferSize bytes (what does not fit is cut), one
// reference looks at no more than ReferenceLookLimit characters, and each step of the scan costs no more than the
// value it inserts, so a value that names itself, or holds an unclosed "[", cannot make it run away.

#include "common/EventLogSink.h"
#include "common/TextTranslator.h"
#include "data/QvGlobals.h"
#include "data/QvRecords.h"
#include "runtime/Clock.h"
#include "runtime/ExpressionBindings.h"
#include "scripting/VariableSink.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the variables reach outside the engine.
class VariableEnvironment {
public:
    virtual ~VariableEnvironment() = default;
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(std::string_view text) = 0;
    // The text of the window that has the keyboard focus; empty when none has.
    virtual std::string FocusText() = 0;
    // The CONTACT row with that C_:ClientID; false when there is none.
    virtual bool FetchContact(std::int32_t clientId, data::CONTACT& row) = 0;
    // GLO:DateFormat and DebugMode as they stand.
    virtual std::string DateFormat() = 0;
    virtual bool DebugMode() = 0;
};

// Reserved words of TranslateVariable (compared whole, upper-cased).
namespace reserved {
inline constexpr std::string_view IsoDate = "YYYY-MM-DD";
inline constexpr std::string_view DayMonthYear = "DD-MM-YY";
inline constexpr std::string_view MonthDayYear = "MM-DD-YY";
inline constexpr std::string_view DayMonthYearDigits = "DDMMYY";
inline constexpr std::string_view MonthDayYearDigits = "MMDDYY";
inline constexpr std::string_view Date = "DATE";
inline constexpr std::string_view Yesterday8 = "DATE-1";
inline constexpr std::string_view Tomorrow8 = "DATE+1";
inline constexpr std::string_view Today = "TODAY";
inline constexpr std::string_view Yesterday = "YESTERDAY";
inline constexpr std::string_view Tomorrow = "TOMORROW";
inline constexpr std::string_view Time = "TIME";
inline constexpr std::string_view Now = "NOW";
inline constexpr std::string_view Clipboard = "CLIPBOARD";
inline constexpr std::string_view Focus = "FOCUS";
} // namespace reserved

// The operators of "If Value..." (">=" is not one of them).
namespace compare {
inline constexpr std::string_view Equal = "=";
inline constexpr std::string_view NotGreater = "<=";
inline constexpr std::string_view Less = "<";
inline constexpr std::string_view NotLess = "=>";
inline constexpr std::string_view Greater = ">";
inline constexpr std::string_view Different = "<>";
} // namespace compare

inline constexpr std::string_view LogTranslateVariable = "TranslateVariable";
inline constexpr std::string_view LogEvaluation = "Evaluation";
inline constexpr std::string_view LogEvaluationResult = "Result:  ";

inline constexpr std::size_t ExpansionBufferSize = 16384;
inline constexpr std::size_t ReferenceLookLimit = 5000;
inline constexpr std::size_t ReferenceNameSize = 256;
inline constexpr std::size_t FocusTextSize = 254;

// The numeric reading of a text, as a decimal with 2 places held in hundredths: a plain decimal number, 0 for any
// other text.
std::int64_t NumericValue(std::string_view text);

class ScriptVariables : public TextTranslator, public VariableSink {
public:
    // bindings: the names an "=" value may use (none when null). Everything given must outlive this object.
    // queue: VarQ of the global data.
    ScriptVariables(data::GlobalQueue<data::VarQEntry>& queue, VariableEnvironment& environment, EventLogSink& log,
                    const runtime::Clock& clock, const runtime::ExpressionBindings* bindings = nullptr);

    // The text with every reference expanded.
    std::string TranslateText(std::string_view text) override;
    // The value of one name: a reserved word, "=expression", "CONTACT <number>", or a variable ("" when unknown).
    std::string TranslateVariable(std::string_view name);
    // The expression's value as text; empty when it cannot be evaluated.
    std::string EvaluateExpression(std::string_view expression);
    void SetVariable(std::string_view name, std::string_view value) override;
    // "If Value...": the value of name against compareValue by op.
    bool TestValue(std::string_view name, std::string_view op, std::string_view compareValue);

    // The entry of a variable as it stands (name matched upper-cased), for callers that show or test it.
    std::optional<data::VarQEntry> Find(std::string_view name);

private:
    std::optional<std::string> evaluate(std::string_view expression);
    std::optional<std::string> reservedWord(std::string_view key);
    std::optional<std::string> contactLine(std::string_view key);
    std::string variableText(std::string_view key);

    data::GlobalQueue<data::VarQEntry>& queue_;
    VariableEnvironment& environment_;
    EventLogSink& log_;
    const runtime::Clock& clock_;
    const runtime::ExpressionBindings* bindings_;
};

} // namespace engine
