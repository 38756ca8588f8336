#include "ui/ProcedureRegistry.h"

#include "runtime/ErrorClass.h"
#include "runtime/FixedText.h"
#include "ui/Dialogs.h"

namespace ui {

ProcedureRegistry& ProcedureRegistry::global() {
    static ProcedureRegistry registry;
    return registry;
}

// Names are matched without regard to case, as the runtime matches procedure names.
void ProcedureRegistry::add(std::string_view name, Procedure procedure) {
    procedures_[runtime::upper(name)] = std::move(procedure);
}

ProcedureRegistry::Procedure ProcedureRegistry::exchange(std::string_view name, Procedure procedure) {
    const std::string key = runtime::upper(name);
    Procedure previous;
    if (auto found = procedures_.find(key); found != procedures_.end()) {
        previous = std::move(found->second);
        procedures_.erase(found);
    }
    if (procedure)
        procedures_[key] = std::move(procedure);
    return previous;
}

const ProcedureRegistry::Procedure* ProcedureRegistry::find(std::string_view name) const {
    auto found = procedures_.find(runtime::upper(name));
    return found == procedures_.end() ? nullptr : &found->second;
}

bool ProcedureRegistry::has(std::string_view name) const {
    return find(name) != nullptr;
}

std::vector<std::string> ProcedureRegistry::names() const {
    std::vector<std::string> all;
    all.reserve(procedures_.size());
    for (const auto& [name, procedure] : procedures_)
        all.push_back(name);
    return all;
}

int ProcedureRegistry::start(std::string_view name) {
    const Procedure* procedure = find(name);
    if (!procedure) {
        // Told on a thread of its own, as the procedure would have run there: the starter goes on meanwhile.
        LogicalThreads::instance().start([report = notDefined_, missing = std::string(name)] { report(missing); });
        return 0;
    }
    return LogicalThreads::instance().start(*procedure);
}

bool ProcedureRegistry::call(std::string_view name) {
    const Procedure* procedure = find(name);
    if (!procedure) {
        notDefined_(name);
        return false;
    }
    // A copy: the procedure may register others while it runs.
    Procedure run = *procedure;
    run();
    return true;
}

// The error object's own message, shown through the window layer's dialogs.
void ProcedureRegistry::ShowNotDefined(std::string_view procedure) {
    static const runtime::ErrorClass messages;
    const runtime::ErrorClass::Entry* entry = messages.Find(runtime::Msg::ProcedureNotDefined);
    runtime::MessageContext context;
    context.message = procedure;
    dialogs().message(messages.Substitute(entry->text, context), entry->title, Icon::Exclamation, button::Ok);
}

} // namespace ui
