/*
 * Turns the prompt's choices into an order name, a filter expression and date limits, and carries
 * these to the reports through the globals and back. The Orders table ties the steps together: a
 * choice is looked up by its label to get an order name, and that name is looked up later to get
 * the key number for the file being read. The filter names variables rather than values, so the
 * category and the dates have to be stored along with it.
 */
#include "reports/ReportCriteria.h"

#include "data/QvGlobals.h"
#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"

#include <algorithm>
#include <cctype>

namespace reports {

namespace {

constexpr std::string_view DayNames = "Sunday   Monday   Tuesday  WednesdayThursday Friday   Saturday ";
constexpr std::size_t DayNameWidth = 9;
constexpr std::string_view DayHeadingPicture = "@d4";

struct OrderKey {
    std::string_view choice;
    std::string_view order;
    int scheduleKey;
    int workfileKey;
};

// The first row is also what orderNamed falls back to, so the date order has to stay there.
constexpr OrderKey Orders[] = {
    {OrderDate, KeyDateOrder, data::SCHEDULE::KeyDate, data::SCHEDULEWORKFILE::KeyDate},
    {OrderCategory, KeyCategoryOrder, data::SCHEDULE::KeyCategory, data::SCHEDULEWORKFILE::KeyCategory},
    {OrderCategoryDate, KeyCategoryDateOrder, data::SCHEDULE::KeyCategoryDate, data::SCHEDULEWORKFILE::KeyCategoryDate},
    {OrderDescription, KeyTaskNameOrder, data::SCHEDULE::KeyTaskName, data::SCHEDULEWORKFILE::KeyTaskName},
    {OrderTaskType, KeyTaskTypeOrder, data::SCHEDULE::KeyTaskType, data::SCHEDULEWORKFILE::KeyTaskType},
    {OrderAdvanced, KeyAdvancedOrder, data::SCHEDULE::KeyAdvanced, data::SCHEDULEWORKFILE::KeyAdvanced},
};

const OrderKey& orderNamed(std::string_view order) {
    for (const OrderKey& key : Orders)
        if (runtime::compareNoCase(key.order, runtime::clip(order)) == 0)
            return key;
    return Orders[0];
}

bool is(std::string_view value, std::string_view word) {
    return runtime::compareClipped(value, word) == 0;
}

std::string upper(std::string_view text) {
    std::string out(text);
    // toupper is undefined for negative values other than EOF, hence the unsigned char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

} // namespace

std::string_view OrderOfChoice(std::string_view orderSelect) {
    for (const OrderKey& key : Orders)
        if (is(orderSelect, key.choice))
            return key.order;
    return KeyDateOrder;
}

// The filter is put together from two optional parts. With both on "Selected" it reads
// Sch:Category=Glo:Category AND Sch:Date>=GLO:DateFrom AND Sch:Date<=GLO:DateTo. With neither it
// is empty, but the order is still filled in, so the result does not count as cancelled.
ReportCriteria MakeReportCriteria(const ReportChoices& choices) {
    ReportCriteria criteria;
    criteria.order = std::string(KeyDateOrder);
    const bool byCategory = is(choices.categorySelect, SelectSome);
    if (byCategory) {
        criteria.filter = std::string(CategoryFilter);
        criteria.category = std::string(runtime::clip(choices.categorySelected));
    }
    if (!is(choices.dateSelect, SelectSome)) {
        criteria.includeFuture = false;
    } else {
        criteria.filter = byCategory ? std::string(CategoryFilter) + " AND " + std::string(DateRangeFilter)
                                     : std::string(DateRangeFilter);
        criteria.dateFrom = choices.dateFrom;
        criteria.dateTo = choices.dateTo;
        criteria.includeFuture = choices.includeFuture;
    }
    criteria.order = std::string(OrderOfChoice(choices.orderSelect));
    return criteria;
}

int ScheduleKeyOfOrder(std::string_view order) {
    return orderNamed(order).scheduleKey;
}

int WorkfileKeyOfOrder(std::string_view order) {
    return orderNamed(order).workfileKey;
}

std::string WorkfileFilter(std::string_view filter) {
    std::string out = upper(filter);
    // Raising the case first lets one search find all spellings. Writing W over the H keeps the
    // length and removes the match, so the search can go on from the same place:
    // Sch:Date>=GLO:DateFrom becomes SCW:DATE>=GLO:DATEFROM.
    for (std::size_t at = out.find("SCH:"); at != std::string::npos; at = out.find("SCH:", at))
        out[at + 2] = 'W';
    return out;
}

void StoreCriteria(data::QvGlobals& globals, const ReportCriteria& criteria) {
    runtime::setText(globals.GlobalOrder, criteria.order);
    runtime::setText(globals.GlobalFilter, criteria.filter);
    // An empty category leaves the earlier global in place. The dates are likewise left alone when
    // both are zero, and stored together when either is set.
    if (!criteria.category.empty())
        runtime::setText(globals.GLO.Category, criteria.category);
    if (criteria.dateFrom || criteria.dateTo) {
        globals.GLO.DateFrom = criteria.dateFrom;
        globals.GLO.DateTo = criteria.dateTo;
    }
    globals.ReportIncludeFutureOccurances = criteria.includeFuture ? 1 : 0;
}

ReportCriteria StoredCriteria(const data::QvGlobals& globals) {
    ReportCriteria criteria;
    criteria.order = std::string(runtime::text(globals.GlobalOrder));
    criteria.filter = std::string(runtime::text(globals.GlobalFilter));
    criteria.category = std::string(runtime::text(globals.GLO.Category));
    criteria.dateFrom = globals.GLO.DateFrom;
    criteria.dateTo = globals.GLO.DateTo;
    criteria.includeFuture = globals.ReportIncludeFutureOccurances != 0;
    return criteria;
}

std::string_view StatusWord(bool disabled, bool completed) {
    if (completed)
        return "Done";
    if (disabled)
        return "Off";
    return {};
}

std::string DayHeading(std::int32_t date) {
    // Remainder 0 is Sunday, and adding 7 keeps a negative date in range. Date 10 gives 3, so the
    // nine characters from 27 on, Wednesday; date -1 gives 6, Saturday.
    const std::size_t day = std::size_t(((date % 7) + 7) % 7);
    std::string name(runtime::clip(DayNames.substr(day * DayNameWidth, DayNameWidth)));
    return name + " " + runtime::formatPicture(double(date), DayHeadingPicture);
}

} // namespace reports
