/*
 * Keeps one logical thread number per procedure name in a map shared by the whole program, and
 * checks a number against the running threads when it is looked up.
 */
#include "ui/ProcedureThreadQueue.h"

#include "ui/LogicalThreads.h"

namespace ui {

ProcedureThreadQueue& ProcedureThreadQueue::global() {
    static ProcedureThreadQueue queue;
    return queue;
}

int ProcedureThreadQueue::find(std::string_view procedure) {
    auto found = rows_.find(procedure);
    if (found == rows_.end())
        return 0;
    if (!LogicalThreads::instance().find(found->second)) {
        // Its thread ended without closing the window properly: nothing is open any more.
        rows_.erase(found);
        return 0;
    }
    return found->second;
}

void ProcedureThreadQueue::add(std::string_view procedure, int thread) {
    // A second add under the same name overwrites the first number, so a name has one row.
    rows_[std::string(procedure)] = thread;
}

void ProcedureThreadQueue::remove(std::string_view procedure) {
    if (auto found = rows_.find(procedure); found != rows_.end())
        rows_.erase(found);
}

} // namespace ui
