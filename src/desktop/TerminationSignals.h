#pragma once
// The signals that ask the program to end (SIGTERM from the session or a "kill", SIGHUP when the terminal goes,
// SIGINT from Ctrl+C) reach the event loop as a call of the handler, so the program closes as its Exit would
// instead of dying where it stands. A signal that comes before anyone listens is kept until someone does.

#include <functional>
#include <memory>
#include <vector>

namespace desktop {

class TerminationSignals {
public:
    using Handler = std::function<void(int signal)>;

    // Catches the signals from the first call on; needs the application object.
    static TerminationSignals& instance();

    // The handler runs on the GUI thread, once per signal received; an empty one leaves signals waiting.
    void setHandler(Handler handler);
    // Signals received that no handler has had yet.
    int waiting() const { return int(waiting_.size()); }

private:
    TerminationSignals();
    void readSignals();

    class Notifier;
    std::unique_ptr<Notifier> notifier_;
    Handler handler_;
    std::vector<int> waiting_;
};

} // namespace desktop
