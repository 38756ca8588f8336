#pragma once
// Tells the owning thread when the desktop session asks whether the program may end and when it ends the program:
// the session manager's save request is the question, its quit request and the end signals (SIGTERM, SIGHUP,
// SIGINT) are the notice. The session gets the answers given at Init; the owner may ask to hear of the notice at
// once as well, since a posted event waits while a window of the owner's thread is busy.

#include <functional>
#include <memory>

namespace desktop {

namespace EVENT {
inline constexpr int QueryEndSession = 1041;
inline constexpr int EndSession = 1046;
} // namespace EVENT

class SessionWatch;

class SysShutdownClass {
public:
    using EndHandler = std::function<void()>;

    SysShutdownClass();
    ~SysShutdownClass();
    SysShutdownClass(const SysShutdownClass&) = delete;
    SysShutdownClass& operator=(const SysShutdownClass&) = delete;

    // The current logical thread becomes the owner. A non-zero query answer lets the session end.
    void Init(long retValQuery, long retValEnd, EndHandler onEnd = {});
    void Kill();

    // What the session's messages do: post the event to the owner and give the session its answer.
    long QueryEndSession();
    long EndSession();

    long RetValQuery = 0;
    long RetValEnd = 0;
    int Thread = 0;

private:
    std::unique_ptr<SessionWatch> watch_;
    EndHandler onEnd_;
};

} // namespace desktop
