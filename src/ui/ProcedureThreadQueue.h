#pragma once
// The register of open single-instance windows: each list window that must exist once enters its procedure name
// with its logical thread when it opens and leaves when it closes; a second start finds it there. Used only on the
// GUI thread.

#include <map>
#include <string>
#include <string_view>

namespace ui {

class ProcedureThreadQueue {
public:
    static ProcedureThreadQueue& global();

    // The thread that holds the open window of this procedure, or 0. A row whose thread has ended is dropped.
    int find(std::string_view procedure);
    void add(std::string_view procedure, int thread);
    void remove(std::string_view procedure);

private:
    std::map<std::string, int, std::less<>> rows_;
};

} // namespace ui
