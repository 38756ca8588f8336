/*
 * Builds one compile-time table from the record types' static facts and lends it out as a
 * read-only span.
 */
#include "data/QvRecords.h"

#include <array>

namespace data {

namespace {

template <class... Records> constexpr std::array<FileFacts, sizeof...(Records)> factsOf() {
    return {Records::Facts...};
}

// The order of this list is the order callers see.
constexpr auto Files =
    factsOf<SCHEDULE, SCRIPTING, QVUSD, QVSCD, CATEGORIES, HOLIDAYS, TODO, CONTACT, CONTACTCATEGORIES, CONTACTDETAILS,
            MESSAGES, CLIPBOARD, CLIPBOARDCATEGORIES, SYSHOTKEYS, USERS, CONFIGURATION, FAVORITES, SCRIPTTEMPLATES,
            SCRIPTTEMPLATEDETAILS, SCHEDULEWORKFILE, SYNCSCHEDULE, SYNCSCRIPTING, SYNCTODO, MSGLINK, ACTIONS, COMMANDS,
            EXPORT, QV_LOG>();
// Catches a changed count, but not a wrong order or a repeated type.
static_assert(Files.size() == 28);

} // namespace

std::span<const FileFacts> allFileFacts() {
    return Files;
}

} // namespace data
