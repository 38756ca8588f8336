/*
 * Turns a contact into a one-time task in the schedule. InsertReminderTask settles the category
 * first, then primes a SCHEDULE record, has FillReminderTask set its fields, adds the message as a
 * memo and inserts it. The news of the change goes out only after a successful insert and once the
 * file is closed again.
 */
#include "organiser/ContactReminder.h"

#include "common/ConfigurationStore.h"
#include "runtime/FixedText.h"
#include "schedule/ScheduleChanged.h"
#include "schedule/TaskWords.h"
#include "scripting/ContactLine.h"

namespace organiser {

namespace {

// Prefers the category remembered for message tasks. Without a configuration store or a remembered
// value it reads one CATEGORIES row, and the answer is empty when that file cannot be used or has
// no rows.
std::string categoryForReminder(data::QvFileSet& files, engine::ConfigurationStore* configuration) {
    std::string category;
    if (configuration)
        category =
            configuration->GetConfiguration(std::string(CategoryMemoryKey) + std::string(tasks::TaskDisplayMessage), {},
                                            runtime::text(files.globals().ININame));
    if (!category.empty())
        return category;
    // The first category in file order.
    runtime::FileManager& categories = files.Access<data::CATEGORIES>();
    if (categories.UseFile() != runtime::Level::Benign)
        return {};
    runtime::DataFile& file = categories.File();
    if (file.set(runtime::FileOrder) == runtime::ErrorCode::NoError && file.next() == runtime::ErrorCode::NoError)
        category = runtime::clip(runtime::text(files.record<data::CATEGORIES>().Category));
    // Pairs with the successful UseFile above, whether or not a row was read.
    categories.Close();
    return category;
}

} // namespace

ReminderStart ReminderDefaults(const runtime::Moment& now) {
    // Integer division drops the part of the hour gone by, and the 1 added makes the first hour
    // start at 1, not 0. A time of 5000000 gives 13 * 360000 + 1 = 4680001.
    return {now.date + ReminderDaysAhead, now.time / HundredthsPerHour * HundredthsPerHour + 1,
            std::string(ReminderStartText)};
}

std::string ReminderMessage(std::string_view text, std::int32_t clientId) {
    // Built first so that its real length sets the room left for the text: for contact 42 it takes
    // 16 bytes.
    const std::string reference = "\r\n[CONTACT " + std::to_string(clientId) + "]\r\n";
    return std::string(runtime::fitUtf8(runtime::clip(text), ReminderMessageSize - reference.size())) + reference;
}

void FillReminderTask(data::SCHEDULE& task, const data::CONTACT& contact, std::int32_t date, std::int32_t time,
                      std::string_view category) {
    task.Date = date;
    task.Time = time;
    runtime::setText(task.Description, engine::ContactLine(contact));
    runtime::setText(task.TaskType, tasks::TaskDisplayMessage);
    runtime::setText(task.ScheduleType, tasks::RuleOnce);
    // The rule is to run once, yet the repeat fields get definite values too, so nothing left in
    // the record shows through.
    task.EveryLast = 1;
    task.Sunday = 0;
    task.Monday = task.Tuesday = task.Wednesday = task.Thursday = task.Friday = 1;
    task.Saturday = 0;
    task.Warn = 1;
    task.Every = 1;
    runtime::setText(task.EveryType, tasks::UnitHours);
    runtime::setText(task.Category, category);
    task.SkipNextTime = 0;
    task.AdvanceWarnDate = 0;
    task.AdvanceWarnTime = 0;
    task.AdvanceWarned = 0;
    task.Disabled = 0;
    task.Completed = 0;
    task.Skipped = 0;
}

bool InsertReminderTask(data::QvFileSet& files, const data::CONTACT& contact, const ReminderStart& reminder,
                        engine::ConfigurationStore* configuration) {
    const std::string category = categoryForReminder(files, configuration);
    runtime::FileManager& schedule = files.Access<data::SCHEDULE>();
    if (schedule.Open() != runtime::Level::Benign)
        return false;
    bool inserted = false;
    if (schedule.PrimeRecord() == runtime::Level::Benign) {
        FillReminderTask(files.record<data::SCHEDULE>(), contact, reminder.date, reminder.time, category);
        // The memo belongs to the primed record and has to be set before Insert writes it.
        files.File<data::SCHEDULE>().setMemo(0, ReminderMessage(reminder.message, contact.ClientID));
        inserted = schedule.Insert() == runtime::Level::Benign;
        // Gives up the number reserved by PrimeRecord, as no row was stored under it.
        if (!inserted)
            schedule.CancelAutoInc();
    }
    schedule.Close();
    if (inserted) {
        engine::PostScheduleChanged(files.globals());
    }
    return inserted;
}

} // namespace organiser
