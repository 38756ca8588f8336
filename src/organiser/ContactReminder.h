#pragma once
// The reminder a contact can carry into the schedule: a one-time "Display Message" task whose message ends with a
// reference to the contact (shown as the contact's line when the message is shown), made when the contact form
// saves with its reminder switched on.

#include "data/QvFileSet.h"
#include "runtime/Moment.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class ConfigurationStore;
}

namespace organiser {

inline constexpr std::string_view ReminderStartText = "Contact:";
inline constexpr std::string_view CategoryMemoryKey = "QVCAT"; // + task type: the category last used for it
inline constexpr int ReminderDaysAhead = 10;
inline constexpr std::int32_t HundredthsPerHour = 360000;
inline constexpr std::size_t ReminderMessageSize = data::SCHEDULE::MessageMemo.size;
// The most the reference to the contact takes: CR LF, "[CONTACT ", the widest number, "]", CR LF.
inline constexpr std::size_t ContactReferenceRoom = 2 + 9 + 11 + 3;
// What the user's text may hold so that the reference always fits after it.
inline constexpr std::size_t ReminderTextSize = ReminderMessageSize - ContactReferenceRoom;

struct ReminderStart {
    std::int32_t date = 0;
    std::int32_t time = 0;
    std::string message;
};

// Ten days on, at the start of the current hour, with the message "Contact:".
ReminderStart ReminderDefaults(const runtime::Moment& now);

// The message without trailing blanks, then CR LF, "[CONTACT n]" and CR LF; a text too long to leave room for the
// reference is cut, never the reference.
std::string ReminderMessage(std::string_view text, std::int32_t clientId);

// Fills the task's rule, texts and flags for the contact (leaving its number and message alone).
void FillReminderTask(data::SCHEDULE& task, const data::CONTACT& contact, std::int32_t date, std::int32_t time,
                      std::string_view category);

// Primes a new task in the thread's SCHEDULE buffer, fills it for the contact, inserts it and tells the schedule
// lists and the frame. The category is the one last used for message tasks, else the first category on file.
// False when the insert failed (the file manager has said why).
bool InsertReminderTask(data::QvFileSet& files, const data::CONTACT& contact, const ReminderStart& reminder,
                        engine::ConfigurationStore* configuration);

} // namespace organiser
