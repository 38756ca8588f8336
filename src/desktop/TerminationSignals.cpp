#include "desktop/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace desktop {

namespace {

constexpr int caught[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe the signal handler writes each signal's number into; the event loop reads the other end.
int pipeEnds[2] = {-1, -1};

extern "C" void onSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
    errno = saved;
}

} // namespace

class TerminationSignals::Notifier : public QSocketNotifier {
public:
    Notifier(int fd, TerminationSignals& owner) : QSocketNotifier(fd, QSocketNotifier::Read), owner_(owner) {
        connect(this, &QSocketNotifier::activated, this, [this] { owner_.readSignals(); });
    }

private:
    TerminationSignals& owner_;
};

TerminationSignals& TerminationSignals::instance() {
    // Kept for the whole run: the signals may come until the process ends.
    static TerminationSignals* kept = new TerminationSignals;
    return *kept;
}

TerminationSignals::TerminationSignals() {
    if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0)
        return; // without the pipe the signals keep their usual effect
    notifier_ = std::make_unique<Notifier>(pipeEnds[0], *this);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : caught)
        ::sigaction(signal, &action, nullptr);
}

void TerminationSignals::setHandler(Handler handler) {
    handler_ = std::move(handler);
    // Those that waited come as if just received, after the caller is done.
    if (handler_ && !waiting_.empty() && notifier_)
        QMetaObject::invokeMethod(
            notifier_.get(),
            [this] {
                std::vector<int> waiting;
                waiting.swap(waiting_);
                for (int signal : waiting)
                    if (handler_)
                        handler_(signal);
                    else
                        waiting_.push_back(signal);
            },
            Qt::QueuedConnection);
}

void TerminationSignals::readSignals() {
    unsigned char numbers[64];
    ssize_t count;
    while ((count = ::read(pipeEnds[0], numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < count; ++i) {
            if (handler_)
                handler_(numbers[i]);
            else
                waiting_.push_back(numbers[i]);
        }
}

} // namespace desktop
