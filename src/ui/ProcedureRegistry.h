#pragma once
// Procedures started by name (menus, the tray menu, the tool bar): each window registers its procedure under its
// name where it is built; a name nobody registered is reported as the error object reports it.

#include "ui/LogicalThreads.h"
#include "ui/WindowManager.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class ProcedureRegistry {
public:
    using Procedure = std::function<void()>;
    using NotDefinedHandler = std::function<void(std::string_view procedure)>;

    static ProcedureRegistry& global();

    void add(std::string_view name, Procedure procedure);
    // Puts a procedure in the place of the one registered under the name (an empty one removes it) and answers
    // the one it replaced: a test stands in for a window that is not its subject and puts it back afterwards.
    Procedure exchange(std::string_view name, Procedure procedure);
    bool has(std::string_view name) const;
    // Every registered name, in order.
    std::vector<std::string> names() const;

    // Starts the procedure on a thread of its own and answers the thread's number; 0 when it is not defined.
    int start(std::string_view name);
    // Runs the procedure on the caller's thread (a form: its response is in GlobalResponse); false when it is
    // not defined.
    bool call(std::string_view name);

    // What happens to a name that is not registered; by default the "Procedure not defined" message box.
    void setNotDefinedHandler(NotDefinedHandler handler) { notDefined_ = std::move(handler); }
    static void ShowNotDefined(std::string_view procedure);

private:
    const Procedure* find(std::string_view name) const;

    std::map<std::string, Procedure, std::less<>> procedures_;
    NotDefinedHandler notDefined_ = &ProcedureRegistry::ShowNotDefined;
};

// Registers a procedure when the program loads: `static ui::ProcedureRegistration registration("Name", proc);`.
struct ProcedureRegistration {
    ProcedureRegistration(std::string_view name, ProcedureRegistry::Procedure procedure) {
        ProcedureRegistry::global().add(name, std::move(procedure));
    }
};

// The procedure of a window class, for the registry and for starting it on a thread of its own.
template <class Window> void WindowProcedure() {
    CallProcedure<Window>();
}
template <class Window> int StartProcedure() {
    return LogicalThreads::instance().start(&WindowProcedure<Window>);
}

} // namespace ui
