/*
 * Describes the printed reports as pairs: a layout function places text boxes holding numbered
 * placeholders such as {3}, and a row function fills row.fields in the same numbering, counted
 * from 1. Nothing but position links the two, so a field added or moved in one has to be moved in
 * the other. Simple tables go through ColumnLayout, while the denser reports place their boxes by
 * hand, stepping y down a line at a time. pageBands gives them all the same title, rule and page
 * number.
 */
#include "reports/ReportLayouts.h"

#include "reports/ReportCriteria.h"

#include "common/FormatDate.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"

namespace reports {

namespace {

using print::ReportElement;

const print::ReportFont Heading{"DejaVu Sans", 12, 700, false};
const print::ReportFont Caption{"DejaVu Sans", 8, 700, false};
const print::ReportFont Plain{"DejaVu Sans", 8, 400, false};

constexpr int LineHeight = 170;
constexpr int TitleHeight = 250;
// Leaves 70 units between the bottom of a one-line title (250) and the captions.
constexpr int CaptionTop = 320;

// The landscape layouts set their orientation before they call this, directly or through
// pageBands, so that the width is asked of the page as it will be printed.
int usableWidth(const print::ReportLayout& layout) {
    return layout.pageWidth() - layout.marginLeft - layout.marginRight;
}

// The placeholder of the n-th entry of row.fields: field(3) is "{3}".
std::string field(int n) {
    return "{" + std::to_string(n) + "}";
}

// A fixed-width field of a record, without its trailing blanks (the fields are not NUL-terminated).
template <std::size_t N> std::string text(const char (&field)[N]) {
    return std::string(runtime::text(field));
}

std::string clipped(std::string_view value) {
    return std::string(runtime::clip(value));
}

// A text that wraps within its width rather than be cut, making its band taller.
ReportElement grown(ReportElement text) {
    text.grows = true;
    return text;
}

// Every text of the band that shows a field, or that may be long, prints whole: it wraps within its column.
void growTexts(print::ReportBand& band) {
    // Memo boxes and rules keep the settings they were made with.
    for (ReportElement& element : band.elements)
        if (element.kind == ReportElement::Kind::Text)
            element.grows = true;
}

// The title, the page number and a rule, on every page; captions (when given) under the title. A long title (the
// user's own) wraps; so do captions, though each layout gives its columns room for theirs.
void pageBands(print::ReportLayout& layout, std::string_view title, std::vector<ReportElement> captions = {},
               int captionLines = 1) {
    // Sets the title, the page header and the page footer and leaves the detail band alone, so a
    // layout may call it before or after filling in its rows.
    const int width = usableWidth(layout);
    layout.title = std::string(title);
    // The rule sits below whatever is above it: at 310 without captions, at 320 + 170 + 40 = 530
    // with one line of them and at 700 with two. The header then ends 80 further down.
    const int rule = captions.empty() ? TitleHeight + 60 : CaptionTop + captionLines * LineHeight + 40;
    layout.pageHeader.height = rule + 80;
    layout.pageHeader.elements = {grown(ReportElement::Text(0, 0, width, TitleHeight, std::string(title), Heading))};
    for (ReportElement& caption : captions)
        layout.pageHeader.elements.push_back(grown(std::move(caption)));
    layout.pageHeader.elements.push_back(ReportElement::Line(0, rule, width, 0));
    layout.pageFooter.height = 300;
    layout.pageFooter.elements = {
        ReportElement::Text(0, 80, width, 200, "Page {page}", Plain, print::ReportAlign::Right)};
}

// "Label: {n}" at a place in a band, wrapping within its width.
ReportElement labelled(int x, int y, int width, std::string_view label, int n) {
    // For one label and one field, so ("Every", 13) gives "Every: {13}". Boxes that show two
    // fields are built directly.
    return grown(ReportElement::Text(x, y, width, LineHeight, std::string(label) + ": " + field(n), Plain));
}

} // namespace

// Makes a table from a list of columns: column c gets a caption in the page header and a box in
// the detail band at the same x, showing field c + 1. The widths are taken as given and not
// checked against the page, so their sum has to fit it.
print::ReportLayout ColumnLayout(std::string_view title, const std::vector<Column>& columns, bool landscape) {
    print::ReportLayout layout;
    if (landscape)
        layout.orientation = QPageLayout::Landscape;
    std::vector<ReportElement> captions;
    layout.detail.height = LineHeight;
    int x = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // The 50 units taken off are the gap to the next column. With widths 1300 and 1000 the
        // first text spans 0 to 1250 and the second starts at 1300.
        captions.push_back(ReportElement::Text(x, CaptionTop, columns[c].width - 50, LineHeight, columns[c].heading,
                                               Caption, columns[c].align));
        layout.detail.elements.push_back(grown(
            ReportElement::Text(x, 0, columns[c].width - 50, LineHeight, field(int(c) + 1), Plain, columns[c].align)));
        x += columns[c].width;
    }
    pageBands(layout, title, std::move(captions));
    return layout;
}

std::string DateWriter::operator()(std::int32_t date) const {
    return engine::FormatDate(date, dateFormat);
}

// Zero stands for no time and prints as an empty cell rather than as a clock time.
std::string TimeText(std::int32_t time) {
    return time ? runtime::formatPicture(double(time), TimePicture) : std::string();
}

// A value other than zero counts as set. The returned view points at a literal, so it stays valid.
std::string_view FlagText(std::uint8_t flag) {
    return flag ? "Yes" : "No";
}

// The widths add up to 7500, as they do in the other upright tables with several columns.
print::ReportLayout BriefLayout(std::string_view title) {
    return ColumnLayout(title,
                        {{"Date", 1300}, {"Time", 1000}, {"Category", 1500}, {"Description", 3100}, {"Done", 600}});
}

// Five entries in the order of BriefLayout's captions. The last is empty for a task that is
// neither done nor off, though its column is headed "Done".
void BriefRow(const data::ScheduleLayout& task, const DateWriter& date, print::ReportRow& row) {
    row.fields = {date(task.Date), TimeText(task.Time), text(task.Category), text(task.Description),
                  std::string(StatusWord(task.Disabled, task.Completed))};
}

// A form to fill in by hand: four printed columns, then three with a rule to write on, grouped
// under a heading for the day. Field 1 is the day's heading and has no column of its own.
print::ReportLayout ChecklistLayout(std::string_view title) {
    print::ReportLayout layout;
    layout.orientation = QPageLayout::Landscape;
    const int width = usableWidth(layout);
    // One entry for each caption below; the loop runs over both arrays with a fixed count of 7, so
    // a new column means changing all three.
    const int widths[] = {900, 1500, 3000, 600, 1300, 1300, 1000};
    const char* captions[] = {"Time", "Category", "Description", "Done", "Actual Start", "Actual End", "Initials"};
    std::vector<ReportElement> heads;
    layout.detail.height = LineHeight + 60;
    int x = 0;
    for (int c = 0; c < 7; ++c) {
        heads.push_back(ReportElement::Text(x, CaptionTop, widths[c] - 50, LineHeight, captions[c], Caption));
        // Columns 0 to 3 show fields 2 to 5, because field 1 belongs to the group heading. The
        // remaining columns take no field, so ChecklistRow supplies five values for seven columns.
        if (c < 4)
            layout.detail.elements.push_back(
                grown(ReportElement::Text(x, 0, widths[c] - 50, LineHeight, field(c + 2), Plain)));
        else // a line to write on
            layout.detail.elements.push_back(ReportElement::Line(x, LineHeight + 20, widths[c] - 100, 0, 5));
        x += widths[c];
    }
    pageBands(layout, title, std::move(heads));
    print::ReportGroup day;
    // The group follows the first field, the text DayHeading makes, so tasks of one date share a
    // heading and another date brings a new page.
    day.field = 1;
    day.newPage = true;
    day.header.height = 320;
    day.header.elements = {grown(ReportElement::Text(0, 40, width, 240, "{group}", Heading))};
    layout.groups.push_back(std::move(day));
    return layout;
}

// The day heading has to come first, since the layout's group is tied to field 1; the other four
// follow the printed columns.
void ChecklistRow(const data::ScheduleLayout& task, print::ReportRow& row) {
    row.fields = {DayHeading(task.Date), TimeText(task.Time), text(task.Category), text(task.Description),
                  std::string(StatusWord(task.Disabled, task.Completed))};
}

// A block of several lines for one task, closed by a rule. The field numbers 1 to 32 are written
// out here and have to match the order in which TaskListRow fills them.
print::ReportLayout TaskListLayout() {
    print::ReportLayout layout;
    pageBands(layout, TaskListTitle);
    const int width = usableWidth(layout);
    const char* days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const char* ordinals[] = {"1st", "2nd", "3rd", "4th", "Last"};
    auto& e = layout.detail.elements;
    int y = 0;
    e.push_back(labelled(0, y, 2200, "Task Type", 1));
    e.push_back(labelled(2300, y, 2200, "Category", 2));
    e.push_back(labelled(4600, y, width - 4600, "Description", 3));
    y += LineHeight;
    e.push_back(labelled(0, y, width, "Command", 4));
    y += LineHeight;
    e.push_back(labelled(0, y, 2600, "Schedule Type", 5));
    y += LineHeight;
    // Seven boxes 1070 apart, showing fields 6 (Sunday) to 12 (Saturday). The last one ends at 6 *
    // 1070 + 1050 = 7470.
    for (int d = 0; d < 7; ++d)
        e.push_back(labelled(d * 1070, y, 1050, days[d], 6 + d));
    y += LineHeight;
    e.push_back(labelled(0, y, 1000, "Every", 13));
    // Fields 14 to 18, the last of them for "Last". Field 19, the kind of interval, follows
    // without a label.
    for (int o = 0; o < 5; ++o)
        e.push_back(labelled(1100 + o * 900, y, 880, ordinals[o], 14 + o));
    e.push_back(ReportElement::Text(5700, y, width - 5700, LineHeight, field(19), Plain));
    y += LineHeight;
    e.push_back(labelled(0, y, 2000, "Date", 20));
    e.push_back(labelled(2100, y, 1400, "Time", 21));
    // Two fields share the box, so labelled() does not fit. This box and the others made directly
    // are set to grow by growTexts at the end.
    e.push_back(ReportElement::Text(3600, y, 2600, LineHeight, "Last Run: " + field(22) + " " + field(23), Plain));
    e.push_back(labelled(6200, y, width - 6200, "Skip Next Time", 24));
    y += LineHeight;
    e.push_back(ReportElement::Text(0, y, 3600, LineHeight, "Alarm: " + field(25) + " " + field(26), Plain));
    e.push_back(ReportElement::Text(3700, y, width - 3700, LineHeight,
                                    "Advance Warning: " + field(27) + " " + field(28), Plain));
    y += LineHeight;
    e.push_back(labelled(0, y, 3300, "Warn if not run on specified date", 29));
    e.push_back(labelled(3400, y, 3200, "Give option to skip before performing", 30));
    e.push_back(labelled(6700, y, width - 6700, "Disabled", 31));
    y += LineHeight;
    e.push_back(ReportElement::Text(0, y, 900, LineHeight, "Message:", Plain));
    e.push_back(ReportElement::Memo(900, y, width - 900, LineHeight, field(32), Plain));
    // Eight line steps have brought y to 1360 for the message, so the closing rule lands at 1360 +
    // 170 + 40 = 1570 and the band is 1630 high before any text grows.
    y += LineHeight + 40;
    e.push_back(ReportElement::Line(0, y, width, 0, 5));
    layout.detail.height = y + 60;
    growTexts(layout.detail);
    return layout;
}

// 32 entries, whose places are the field numbers used in TaskListLayout: the days are 6 to 12, the
// dates and times begin at 20 and the message is 32. An entry put in the middle shifts the numbers
// of all that follow.
void TaskListRow(const data::ScheduleLayout& t, const std::string& message, const DateWriter& date,
                 print::ReportRow& row) {
    row.fields = {text(t.TaskType),
                  text(t.Category),
                  text(t.Description),
                  text(t.Command),
                  text(t.ScheduleType),
                  std::string(FlagText(t.Sunday)),
                  std::string(FlagText(t.Monday)),
                  std::string(FlagText(t.Tuesday)),
                  std::string(FlagText(t.Wednesday)),
                  std::string(FlagText(t.Thursday)),
                  std::string(FlagText(t.Friday)),
                  std::string(FlagText(t.Saturday)),
                  std::to_string(t.Every),
                  std::string(FlagText(t.Every1st)),
                  std::string(FlagText(t.Every2nd)),
                  std::string(FlagText(t.Every3rd)),
                  std::string(FlagText(t.Every4th)),
                  std::string(FlagText(t.EveryLast)),
                  text(t.EveryType),
                  date(t.Date),
                  TimeText(t.Time),
                  date(t.LastRunDate),
                  TimeText(t.LastRunTime),
                  std::string(FlagText(t.SkipNextTime)),
                  std::string(FlagText(t.Alarm)),
                  text(t.AlarmFile),
                  date(t.AdvanceWarnDate),
                  TimeText(t.AdvanceWarnTime),
                  std::string(FlagText(t.Warn)),
                  std::string(FlagText(t.UserSkip)),
                  std::string(FlagText(t.Disabled)),
                  clipped(message)};
}

// The fullest of the task reports, with 47 fields on landscape pages. Most lines go through the
// local helper, which works out its own columns, so a field can join a line without new
// coordinates; its number still has to match CustomRow.
print::ReportLayout CustomLayout() {
    print::ReportLayout layout;
    layout.orientation = QPageLayout::Landscape;
    pageBands(layout, CustomTitle);
    const int width = usableWidth(layout);
    auto& e = layout.detail.elements;
    int y = 0;
    // Each line: its labelled fields, equally wide.
    auto line = [&](std::vector<std::pair<std::string_view, int>> items) {
        // Whole-number division, so a few units may stay unused at the right: a width of 10000
        // shared by three gives columns of 3333, each with 3283 for its text. An empty list would
        // divide by zero.
        const int each = width / int(items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            e.push_back(labelled(int(i) * each, y, each - 50, items[i].first, items[i].second));
        y += LineHeight;
    };
    line({{"Task Type", 1}, {"Category", 2}, {"Description", 3}});
    line({{"Command", 4}});
    // The message needs a Memo box beside its label, which the helper does not make, so y is moved
    // on by hand afterwards.
    e.push_back(ReportElement::Text(0, y, 900, LineHeight, "Message:", Plain));
    e.push_back(ReportElement::Memo(900, y, width - 900, LineHeight, field(5), Plain));
    y += LineHeight;
    line({{"Path", 6}, {"Schedule Type", 7}});
    line({{"Sunday", 8},
          {"Monday", 9},
          {"Tuesday", 10},
          {"Wednesday", 11},
          {"Thursday", 12},
          {"Friday", 13},
          {"Saturday", 14}});
    line({{"Month Repeat", 15}, {"Offset", 16}, {"Every", 17}, {"1st", 18}, {"2nd", 19}, {"3rd", 20}, {"4th", 21}});
    line({{"Last", 22}, {"Last Day of Month", 23}, {"Every Type", 24}, {"Date", 25}, {"Time", 26}});
    line({{"Last Run Date", 27}, {"Last Run Time", 28}, {"Skip Next Time", 29}, {"Alarm", 30}, {"Alarm File", 31}});
    line({{"Advance Warning Date", 32}, {"Advance Warning Time", 33}, {"Advanced Warning Given", 34}});
    line({{"Warn if not run on specified date", 35}, {"Skip if not run on specified date", 36}, {"No History", 37}});
    line({{"Give option to skip before performing", 38}, {"Disabled", 39}, {"Skipped", 40}, {"Shift Type", 41}});
    line({{"Except Weekends", 42},
          {"Except Weekdays", 43},
          {"Except Holidays", 44},
          {"Except Time", 45},
          {"Begin", 46},
          {"End", 47}});
    // Twelve lines of 170 have brought y to 2040, so the rule lands at 2080 and the band is 2140
    // high before any text grows.
    y += 40;
    e.push_back(ReportElement::Line(0, y, width, 0, 5));
    layout.detail.height = y + 60;
    growTexts(layout.detail);
    return layout;
}

// 47 entries in CustomLayout's numbering. The message is field 5 here, between the command and the
// path, and not last as in TaskListRow.
void CustomRow(const data::ScheduleLayout& t, const std::string& message, const DateWriter& date,
               print::ReportRow& row) {
    // FlagText answers a view while the fields are strings, so this makes the copy in one place
    // for the many flags.
    auto flag = [](std::uint8_t value) { return std::string(FlagText(value)); };
    row.fields = {text(t.TaskType),
                  text(t.Category),
                  text(t.Description),
                  text(t.Command),
                  clipped(message),
                  text(t.Path),
                  text(t.ScheduleType),
                  flag(t.Sunday),
                  flag(t.Monday),
                  flag(t.Tuesday),
                  flag(t.Wednesday),
                  flag(t.Thursday),
                  flag(t.Friday),
                  flag(t.Saturday),
                  text(t.MonthRepeat),
                  std::to_string(t.Offset),
                  std::to_string(t.Every),
                  flag(t.Every1st),
                  flag(t.Every2nd),
                  flag(t.Every3rd),
                  flag(t.Every4th),
                  flag(t.EveryLast),
                  flag(t.LastDayofMonth),
                  text(t.EveryType),
                  date(t.Date),
                  TimeText(t.Time),
                  date(t.LastRunDate),
                  TimeText(t.LastRunTime),
                  flag(t.SkipNextTime),
                  flag(t.Alarm),
                  text(t.AlarmFile),
                  date(t.AdvanceWarnDate),
                  TimeText(t.AdvanceWarnTime),
                  flag(t.AdvanceWarned),
                  flag(t.Warn),
                  flag(t.SkipIfMissed),
                  flag(t.NoHistory),
                  flag(t.UserSkip),
                  flag(t.Disabled),
                  flag(t.Skipped),
                  text(t.ShiftType),
                  flag(t.ExceptWeekends),
                  flag(t.ExceptWeekdays),
                  flag(t.ExceptHolidays),
                  flag(t.ExceptTime),
                  TimeText(t.ExceptTimeBegin),
                  TimeText(t.ExceptTimeEnd)};
}

// The category stands in the title and so has no column. Its trailing blanks are clipped because
// it may come straight from a fixed-width field.
print::ReportLayout OneCategoryLayout(std::string_view category) {
    return ColumnLayout("Category: " + clipped(category), {{"Date", 1500}, {"Time", 1200}, {"Description", 4800}});
}

void OneCategoryRow(const data::ScheduleLayout& task, const DateWriter& date, print::ReportRow& row) {
    row.fields = {date(task.Date), TimeText(task.Time), text(task.Description)};
}

// Starts from the plain table and then changes its detail band: the fourth box takes a second
// field, and a second line is added for the notes. Both changes depend on the four columns above,
// in their order and widths.
print::ReportLayout ToDoLayout(std::string_view title) {
    print::ReportLayout layout = ColumnLayout(
        title, {{"Priority", 800, print::ReportAlign::Right}, {"Category", 1600}, {"To Do", 3700}, {"Done", 1400}});
    // Field 5 (the completion date) beside the done mark, the notes (field 6) under the item.
    layout.detail.elements[3].text = "{4} {5}";
    // 2400 is the width of the Priority and Category columns together (800 + 1600), so the notes
    // start exactly under the To Do text. They have no caption.
    layout.detail.elements.push_back(print::ReportElement::Memo(2400, LineHeight, 3600, LineHeight, "{6}", Plain));
    // Room for the item's line and one line of notes: 2 * 170 + 40 = 380.
    layout.detail.height = LineHeight * 2 + 40;
    return layout;
}

// Six entries for four columns, since the completion date shares the Done column and the notes
// have their own line. An open item leaves the mark empty instead of printing "No" as FlagText
// would.
void ToDoRow(const data::TODO& item, std::string notes, const DateWriter& date, print::ReportRow& row) {
    row.fields = {std::to_string(item.Priority),
                  text(item.Category),
                  text(item.ToDo),
                  item.Done ? std::string("Yes") : std::string(),
                  date(item.CompletionDate),
                  std::move(notes)};
}

// Puts the resolution on a line of its own below the notes, and adds no line break when it is
// blank. Notes "Call back  " with resolution "Fixed" give "Call back", a line break and "Fixed";
// with empty notes the text begins with the line break.
std::string NotesWithResolution(std::string_view notes, std::string_view resolution) {
    std::string out(runtime::clip(notes));
    if (!runtime::clip(resolution).empty())
        out += "\n" + std::string(runtime::clip(resolution));
    return out;
}

// A contact takes two printed lines, so the captions take two as well, and the two lists of
// columns have widths of their own: 9700 units in the first line and 10000 in the second.
print::ReportLayout ContactLayout() {
    print::ReportLayout layout;
    layout.orientation = QPageLayout::Landscape;
    const std::vector<Column> first = {{"Last Name", 1700},      {"First Name", 1300},     {"Address Line 1", 1900},
                                       {"Address Line 2", 1900}, {"Address Line 3", 1900}, {"Postal Code", 1000}};
    const std::vector<Column> second = {
        {"Work/Day Phone", 1300}, {"Home/Evening Phone", 1500}, {"Fax", 1200}, {"Other Phone", 1200}, {"Email", 2000},
        {"Web Site", 1500},       {"Contact Category", 1300}};
    std::vector<ReportElement> captions;
    // Runs on across both lines and is not reset with x, so the first line shows fields 1 to 6 and
    // the second 7 to 13.
    int n = 1;
    for (int lineNo = 0; lineNo < 2; ++lineNo) {
        int x = 0;
        for (const Column& column : lineNo == 0 ? first : second) {
            // The captions stand at 320 and 490, in the same order and at the same x as the values
            // in the band below.
            captions.push_back(ReportElement::Text(x, CaptionTop + lineNo * LineHeight, column.width - 50, LineHeight,
                                                   column.heading, Caption));
            layout.detail.elements.push_back(
                grown(ReportElement::Text(x, lineNo * LineHeight, column.width - 50, LineHeight, field(n++), Plain)));
            x += column.width;
        }
    }
    layout.detail.height = LineHeight * 2 + 60;
    // The 2 tells pageBands about the second line of captions; with the default of 1 the rule
    // would be drawn at 530, through that line, instead of at 700.
    pageBands(layout, ContactListTitle, std::move(captions), 2);
    return layout;
}

// Thirteen entries: the six of the first line, then the seven of the second, in the order of the
// two column lists in ContactLayout.
void ContactRow(const data::CONTACT& c, print::ReportRow& row) {
    row.fields = {
        text(c.LastName),   text(c.FirstName),    text(c.AddressLine1),     text(c.AddressLine2), text(c.AddressLine3),
        text(c.PostalCode), text(c.WorkDayPhone), text(c.HomeEveningPhone), text(c.Fax),          text(c.OtherPhone),
        text(c.Email),      text(c.WebSite),      text(c.ContactCategory)};
}

print::ReportLayout CategoryLayout() {
    return ColumnLayout(CategoryListTitle, {{"Category", 3000}});
}

// The single entry fills the one column of CategoryLayout.
void CategoryRow(const data::CATEGORIES& category, print::ReportRow& row) {
    row.fields = {text(category.Category)};
}

} // namespace reports
