/*
 * Holds the one set of services, made at first use.
 */
#include "tasks/ScheduleListServices.h"

namespace tasks {

ScheduleListServices& scheduleListServices() {
    static ScheduleListServices services;
    return services;
}

} // namespace tasks
