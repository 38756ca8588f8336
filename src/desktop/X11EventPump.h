#pragma once
// Reads the program's own X connection from the event loop: whenever the connection has something to read, and
// before the loop goes to sleep (Xlib may already hold events it read while waiting for an answer). Hot-key
// presses reach their service this way.

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace platform {
class X11Session;
}

namespace desktop {

class X11EventPump : public QObject {
public:
    explicit X11EventPump(std::shared_ptr<platform::X11Session> session);
    ~X11EventPump() override;

private:
    std::shared_ptr<platform::X11Session> session_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace desktop
