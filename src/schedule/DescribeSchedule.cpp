/*
 * Turns a schedule row into one display line by choosing a form from its rule word.
 * DescribeSchedule starts with that word, replaces it where a rule has a fuller form, and adds the
 * exceptions note last. The text grows in a Line, which cuts it to DescriptionSize after each
 * append, so the order of appends decides what is lost when it runs over.
 */
#include "schedule/DescribeSchedule.h"

#include "runtime/FixedText.h"
#include "schedule/TaskWords.h"

#include <array>
#include <utility>

namespace tasks {

namespace {

using Flag = data::BYTE data::ScheduleLayout::*;

// The comma and blank in a name are its separator; appendList drops the one left at the end. The
// order here is the order shown.
constexpr std::array<std::pair<Flag, std::string_view>, 5> WeekNames = {{{&data::ScheduleLayout::Every1st, "1st, "},
                                                                         {&data::ScheduleLayout::Every2nd, "2nd, "},
                                                                         {&data::ScheduleLayout::Every3rd, "3rd, "},
                                                                         {&data::ScheduleLayout::Every4th, "4th, "},
                                                                         {&data::ScheduleLayout::EveryLast, "Last"}}};

constexpr std::array<std::pair<Flag, std::string_view>, 7> DayNames = {{{&data::ScheduleLayout::Sunday, "Sun, "},
                                                                        {&data::ScheduleLayout::Monday, "Mon, "},
                                                                        {&data::ScheduleLayout::Tuesday, "Tue, "},
                                                                        {&data::ScheduleLayout::Wednesday, "Wed, "},
                                                                        {&data::ScheduleLayout::Thursday, "Thu, "},
                                                                        {&data::ScheduleLayout::Friday, "Fri, "},
                                                                        {&data::ScheduleLayout::Saturday, "Sat, "}}};

// The description as it grows in its fixed buffer: whatever runs past DescriptionSize is lost.
class Line {
public:
    explicit Line(std::string_view start) { append(start); }

    void append(std::string_view text) {
        text_.append(text);
        text_.resize(runtime::fitUtf8(text_, DescriptionSize).size());
    }
    // Appends directly after the last non-blank character.
    void appendAfterText(std::string_view text) {
        // Trailing blanks go first, so the caller's text alone decides the spacing: "Days: "
        // followed by " " still has one blank.
        text_.resize(runtime::clip(text_).size());
        append(text);
    }
    // One blank after the text, then the name of every flag set, then no comma at the end.
    template <std::size_t N>
    void appendList(const data::SCHEDULE& sch, const std::array<std::pair<Flag, std::string_view>, N>& names) {
        appendAfterText(" ");
        for (const auto& [flag, name] : names)
            if (sch.*flag == 1)
                append(name);
        // With Monday and Wednesday set the text is "Days: Mon, Wed, " here; trimming the blank
        // exposes the comma, and removing that leaves "Days: Mon, Wed". With no flag set there is
        // no comma and "Days:" remains.
        text_.resize(runtime::clip(text_).size());
        if (!text_.empty() && text_.back() == ',')
            text_.pop_back();
    }

    // Blanks are stripped at both ends. The leading ones matter when the rule is empty but
    // exceptions exist: the suffix then stands alone and would start with its own blank.
    std::string result() const {
        const std::string_view text = runtime::clip(text_);
        const std::size_t start = text.find_first_not_of(' ');
        return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
    }

private:
    std::string text_;
};

bool hasExceptions(const data::SCHEDULE& sch) {
    return !word(sch.ExceptOther).empty() || sch.ExceptTime || sch.ExceptHolidays || sch.ExceptWeekdays ||
           sch.ExceptWeekends;
}

} // namespace

std::string DescribeSchedule(const data::SCHEDULE& sch) {
    const std::string_view rule = word(sch.ScheduleType);
    // A rule that no branch below rewrites is shown by its own word, as is a monthly rule that is
    // not twice monthly.
    Line line(rule);
    if (rule == RuleMonthly) {
        if (isTwiceMonthly(word(sch.MonthRepeat))) {
            line = Line(DescribeTwiceMonthly);
            if (sch.Offset != 0)
                line.append(" (" + std::to_string(sch.Offset) + ")");
        }
    } else if (rule == RuleDayOfWeek) {
        line = Line(DescribeDays);
        line.appendList(sch, DayNames);
    } else if (rule == RuleDayOfMonth && sch.LastDayofMonth) {
        // The month's last day is the whole rule (the next run reads no week or weekday flag then); the lists
        // would describe it as nothing.
        line = Line(DescribeDays);
        line.append(DescribeMonthEnd);
    } else if (rule == RuleDayOfMonth) {
        // Reached only without LastDayofMonth, since the branch above takes that case first. Weeks
        // 1st and 3rd with Monday give "Days: 1st, 3rd", then the colon, then " Mon".
        line = Line(DescribeDays);
        line.appendList(sch, WeekNames);
        line.appendAfterText(":");
        line.appendList(sch, DayNames);
    } else if (rule == RuleCustom || rule == RuleOther || rule == RuleEvery) {
        line = Line(DescribeEvery);
        // Every = 15 with the type "minute(s)" gives "Every 15 minute(s)".
        line.append(std::to_string(sch.Every) + " ");
        line.append(word(sch.EveryType));
    }
    // Tested after the branches because they replace the whole line; a suffix added earlier would
    // be overwritten.
    if (hasExceptions(sch))
        line.appendAfterText(DescribeExceptions);
    return line.result();
}

} // namespace tasks
