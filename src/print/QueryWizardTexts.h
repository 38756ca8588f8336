#pragma once
// The texts of the query dialog: numbered captions, messages, operation names and font settings that the program
// hands over once at start-up (SetQueryWizardTexts) and the dialog reads by number. A value is a text or, for the
// font sizes, a number; "|" in a text stands for a line break.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace print {

// The numbers the dialog reads.
namespace qwtext {
constexpr int IsEqualTo = 1;
constexpr int IsNotEqualTo = 2;
constexpr int IsGreaterThan = 3;
constexpr int IsLessThan = 4;
constexpr int BeginsWith = 7;
constexpr int Contains = 8;
constexpr int IsChecked = 11;
constexpr int IsNotChecked = 12;
constexpr int InvalidQueryTitle = 33;
constexpr int InvalidQueryText = 34;
constexpr int AndTip = 101;
constexpr int AndButton = 103;
constexpr int CancelTip = 107;
constexpr int CancelButton = 109;
constexpr int ChangeTip = 110;
constexpr int ChangeButton = 112;
constexpr int DeleteTip = 113;
constexpr int DeleteButton = 115;
constexpr int FinishTip = 116;
constexpr int FinishButton = 118;
constexpr int ManualTip = 119;
constexpr int ManualButton = 121;
constexpr int OrTip = 125;
constexpr int OrButton = 127;
constexpr int ConstantValue = 151;
constexpr int CurrentQuery = 154;
constexpr int AddHint = 155;
constexpr int ChangeHint = 156;
constexpr int ValueHint = 157;
constexpr int FieldSelection = 158;
constexpr int CaseSensitive = 162;
constexpr int OperationSelection = 164;
constexpr int ValueEntry = 169;
constexpr int Title = 171;
constexpr int AllRecords = 302;
} // namespace qwtext

using QueryWizardValue = std::variant<std::string, std::int32_t>;

class QueryWizardTexts {
public:
    // Sets (or replaces) one text; the order of first setting is kept.
    void Set(int number, QueryWizardValue value);
    // The text of a number with each "|" made a line break; empty when never set or a number.
    std::string Text(int number) const;
    // The number of a number; 0 when never set or a text.
    std::int32_t Number(int number) const;
    // Every pair in the order it was first set.
    std::vector<std::pair<int, QueryWizardValue>> Pairs() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, QueryWizardValue>> pairs_;
};

// The texts the dialogs of this process read.
QueryWizardTexts& queryWizardTexts();

// The text a number is set to at start-up, as shown (empty for a number or an unknown one); the dialog falls
// back on it when the program has not handed the texts over.
std::string DefaultQueryWizardText(int number);

// Hands the query dialog all of its texts, once at start-up.
void SetQueryWizardTexts();

} // namespace print
