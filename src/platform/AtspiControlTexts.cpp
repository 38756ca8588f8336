#include "platform/AtspiControlTexts.h"

#include "platform/ProgramEnvironment.h"
#include "platform/X11Session.h"
#include "runtime/FixedText.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <atspi/atspi.h>
#include <dbus/dbus.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The bus configuration at-spi2-core installs for an accessibility bus.
constexpr const char* AccessibilityBusConfig = "--config-file=/usr/share/defaults/at-spi2/accessibility.conf";
// The registry of an accessibility bus: the root of the programs on it.
constexpr const char* RegistryProgram = "/usr/libexec/at-spi2-registryd";
constexpr const char* RegistryName = "org.a11y.atspi.Registry";
// The root window property through which programs find the accessibility bus of an X display.
constexpr const char* BusAddressProperty = "AT_SPI_BUS";
// One call to a program on the bus; a program that takes longer is taken as hung.
constexpr int CallTimeoutMs = 250;
// How long a caller waits for a window's texts; the first time also covers finding or starting the bus.
constexpr auto Patience = 1500ms;
constexpr auto FirstPatience = 6s;
constexpr auto BusStartTimeout = 5s;
constexpr int SessionCallTimeoutMs = 3000;
// A window's controls are read for this long at most, and this many of them.
constexpr auto ReadBudget = 3s;
constexpr int MaxNodes = 4000;
constexpr int MaxDepth = 48;
// Texts are kept to this many bytes, as the window lists hold them.
constexpr std::size_t MaxText = 1023;
// A program that has run this long and shows no texts has none to show: toolkits join the bus as they start.
constexpr auto SettleTime = 10s;

// How long the process has run; nothing when it is gone or unknown.
std::optional<std::chrono::duration<double>> processAge(int processId) {
    if (processId <= 0)
        return std::nullopt;
    std::ifstream statFile("/proc/" + std::to_string(processId) + "/stat");
    std::string stat;
    std::getline(statFile, stat);
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    constexpr int StartTimeField = 20; // counted from the state, the third field of the line
    unsigned long long startTicks = 0;
    for (int i = 1; i <= StartTimeField && fields >> field; ++i)
        if (i == StartTimeField)
            startTicks = std::stoull(field);
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    if (startTicks == 0 || !(uptimeFile >> uptime))
        return std::nullopt;
    return std::chrono::duration<double>(uptime - double(startTicks) / double(sysconf(_SC_CLK_TCK)));
}

bool settled(int processId) {
    const auto age = processAge(processId);
    return !age || *age >= SettleTime;
}

std::string takeString(gchar* text) {
    std::string value = text ? text : "";
    g_free(text);
    return value;
}

// The session bus tells programs through org.a11y.Status that a reader wants their texts (Qt programs join the bus
// only then); the call also starts the session's bus launcher. False when the session has no bus or no launcher.
bool enableOnSessionBus() {
    if (!getenv("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* session = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (!session) {
        dbus_error_free(&error);
        return false;
    }
    dbus_connection_set_exit_on_disconnect(session, FALSE);
    DBusMessage* call =
        dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set");
    const char* interface = "org.a11y.Status";
    const char* property = "IsEnabled";
    dbus_bool_t on = TRUE;
    DBusMessageIter args, variant;
    dbus_message_iter_init_append(call, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &interface);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &property);
    dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING, &variant);
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &on);
    dbus_message_iter_close_container(&args, &variant);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(session, call, SessionCallTimeoutMs, &error);
    dbus_message_unref(call);
    const bool enabled = reply != nullptr;
    if (reply)
        dbus_message_unref(reply);
    dbus_error_free(&error);
    dbus_connection_close(session);
    dbus_connection_unref(session);
    return enabled;
}

bool busAnswers(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
    const bool answers = bus && dbus_bus_register(bus, &error);
    dbus_error_free(&error);
    if (bus) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }
    return answers;
}

// This program's environment with the variables given set to the values given.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& variables) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        if (std::none_of(variables.begin(), variables.end(), [&](const auto& given) {
                return variable.substr(0, given.first.size() + 1) == given.first + "=";
            }))
            environment.emplace_back(variable);
    }
    for (const auto& [name, value] : variables)
        environment.push_back(name + "=" + value);
    return environment;
}

// Starts a program that ends with the calling thread (the parent-death signal) and runs in the process group given
// (0: a group of its own). addressFd, when not -1, becomes the program's file descriptor 3.
pid_t startChild(char* const argv[], std::vector<std::string> environment, int addressFd, pid_t group) {
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    constexpr int AddressFd = 3;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
        setpgid(0, group);
        if (addressFd >= 0) {
            if (addressFd == AddressFd)
                fcntl(AddressFd, F_SETFD, 0);
            else
                dup2(addressFd, AddressFd);
        }
        close_range(addressFd >= 0 ? AddressFd + 1 : AddressFd, ~0U, 0);
        execvpe(argv[0], argv, envp.data());
        _exit(127);
    }
    return child < 0 ? 0 : child;
}

} // namespace

class AtspiControlTexts::Reader {
public:
    explicit Reader(std::string displayName) : displayName_(std::move(displayName)) {}

    ~Reader() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    ControlTextsAnswer ask(const ControlOwner& owner) {
        std::unique_lock lock(mutex_);
        const bool first = !thread_.joinable();
        if (first)
            thread_ = std::thread([this] { run(); });
        // Still held by an earlier window that did not answer: nothing is known now.
        if (busy_ || request_)
            return {{}, false, false};
        request_ = owner;
        const std::uint64_t mine = ++asked_;
        changed_.notify_all();
        if (!changed_.wait_for(lock, first ? FirstPatience : Patience, [&] { return answered_ >= mine; }))
            return {{}, false, false};
        return answer_;
    }

private:
    void run() {
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        const bool ready = connect(context);
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [&] { return stop_ || request_; });
            if (stop_)
                break;
            const ControlOwner owner = *std::exchange(request_, std::nullopt);
            const std::uint64_t serial = asked_;
            busy_ = true;
            lock.unlock();
            // What the bus sent meanwhile (programs coming and going, names changing) keeps its cache true.
            while (g_main_context_iteration(context, FALSE)) {
            }
            ControlTextsAnswer answer = ready ? read(owner) : ControlTextsAnswer{{}, true, true};
            lock.lock();
            busy_ = false;
            answer_ = std::move(answer);
            answered_ = serial;
            changed_.notify_all();
        }
        lock.unlock();
        if (ready)
            atspi_exit();
        stopBus();
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    bool connect(GMainContext* context) {
        display_ = XOpenDisplay(displayName_.empty() ? nullptr : displayName_.c_str());
        if (!haveBus() && !startBus())
            return false;
        if (atspi_init() > 1)
            return false;
        atspi_set_main_context(context);
        atspi_set_timeout(CallTimeoutMs, 0);
        return true;
    }

    std::string displayAddress() {
        if (!display_)
            return {};
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string address;
        if (XGetWindowProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, BusAddressProperty, False),
                               0, LONG_MAX / 4, False, XA_STRING, &type, &format, &count, &after, &data) == Success &&
            data && format == 8)
            address.assign(reinterpret_cast<const char*>(data), count);
        if (data)
            XFree(data);
        return address;
    }

    bool haveBus() {
        // Whichever bus is read, programs of the session learn that a reader is there.
        const bool sessionBus = enableOnSessionBus();
        if (const char* address = getenv("AT_SPI_BUS_ADDRESS"); address && *address)
            return true;
        // An address left by a session that ended names a bus that is gone.
        if (const std::string address = displayAddress(); !address.empty() && busAnswers(address))
            return true;
        return sessionBus;
    }

    // An accessibility bus of our own, with the registry that lists its programs, both ended with the reader (or
    // with this thread, should the program die). The registry is started here rather than by the bus on demand:
    // such a one would outlive the bus.
    bool startBus() {
        if (!display_)
            return false;
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            return false;
        const Clock::time_point deadline = Clock::now() + BusStartTimeout;
        // Programs started meanwhile wait for the address rather than start without the bus.
        ProgramEnvironment::instance().busStarting(deadline);
        const std::string display = DisplayString(display_);
        char* const busArguments[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--nofork"),
                                      const_cast<char*>(AccessibilityBusConfig), const_cast<char*>("--print-address=3"),
                                      nullptr};
        busProcess_ = startChild(busArguments, environmentWith({{"DISPLAY", display}}), pipeEnds[1], 0);
        close(pipeEnds[1]);
        std::string address;
        while (busProcess_ > 0 && address.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd ready{pipeEnds[0], POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (poll(&ready, 1, int(std::max<long>(left.count(), 1))) <= 0)
                continue;
            char buffer[512];
            const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            address.append(buffer, std::size_t(got));
        }
        close(pipeEnds[0]);
        if (const std::size_t end = address.find('\n'); end != std::string::npos)
            address.resize(end);
        else
            address.clear();
        if (address.empty()) {
            stopBus();
            return false;
        }
        // In the bus's process group, so that whatever the bus starts ends with them.
        char* const registryArguments[] = {const_cast<char*>(RegistryProgram), nullptr};
        registryProcess_ = startChild(
            registryArguments, environmentWith({{"DISPLAY", display}, {std::string(kBusAddressVariable), address}}), -1,
            busProcess_);
        // Before the address is told, so that no program on the bus has the bus start a registry of its own.
        if (registryProcess_ > 0)
            awaitRegistry(address, deadline);
        ownAddress_ = address;
        // The library reads the bus from the environment first (the display is only looked at under DISPLAY), and
        // programs started from now on are given it; those started by others find it on the display.
        ProgramEnvironment::instance().busStarted(address);
        XChangeProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, BusAddressProperty, False),
                        XA_STRING, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(address.data()),
                        int(address.size()));
        XSync(display_, False);
        return true;
    }

    // Waits until the registry has taken its name on the bus, it ended, or the deadline passed.
    void awaitRegistry(const std::string& address, Clock::time_point deadline) {
        DBusError error;
        dbus_error_init(&error);
        DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
        if (bus && dbus_bus_register(bus, &error)) {
            const std::string rule =
                std::string("type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged',"
                            "arg0='") +
                RegistryName + "'";
            dbus_bus_add_match(bus, rule.c_str(), nullptr);
            while (!dbus_bus_name_has_owner(bus, RegistryName, nullptr) && Clock::now() < deadline) {
                if (waitpid(registryProcess_, nullptr, WNOHANG) != 0) {
                    registryProcess_ = 0; // it ended: the bus starts one when it is wanted
                    break;
                }
                // Woken by the name's change of owner; now and then to see whether the registry ended.
                if (!dbus_connection_read_write(bus, 100))
                    break;
                while (DBusMessage* message = dbus_connection_pop_message(bus))
                    dbus_message_unref(message);
            }
        }
        dbus_error_free(&error);
        if (bus) {
            dbus_connection_close(bus);
            dbus_connection_unref(bus);
        }
    }

    void stopBus() {
        if (display_ && !ownAddress_.empty() && displayAddress() == ownAddress_) {
            XDeleteProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, BusAddressProperty, False));
            XSync(display_, False);
        }
        ProgramEnvironment::instance().busGone();
        ownAddress_.clear();
        if (busProcess_ > 0)
            kill(-busProcess_, SIGTERM); // the bus's group: the registry and anything the bus started
        for (pid_t* child : {&registryProcess_, &busProcess_}) {
            if (*child <= 0)
                continue;
            kill(*child, SIGTERM);
            waitpid(*child, nullptr, 0);
            *child = 0;
        }
        if (display_)
            XCloseDisplay(display_);
        display_ = nullptr;
    }

    // Makes one call on the bus; false when it failed. A call that took the whole call time found the program hung
    // (the library reports some of those as no error), and nothing more is read for this look.
    template <class Call> bool call(Call&& run) {
        GError* error = nullptr;
        const Clock::time_point start = Clock::now();
        run(&error);
        if (Clock::now() - start >= std::chrono::milliseconds(CallTimeoutMs))
            hung_ = true;
        const bool done = !error && !hung_;
        g_clear_error(&error);
        return done;
    }

    ControlTextsAnswer read(const ControlOwner& owner) {
        ControlTextsAnswer answer{{}, true, settled(owner.processId)};
        walkStart_ = Clock::now();
        nodes_ = 0;
        hung_ = false;
        AtspiAccessible* desktop = atspi_get_desktop(0);
        int programs = 0;
        if (desktop)
            call([&](GError** error) { programs = atspi_accessible_get_child_count(desktop, error); });
        for (int i = 0; i < programs && !hung_; ++i) {
            AtspiAccessible* program = nullptr;
            if (!call([&](GError** error) { program = atspi_accessible_get_child_at_index(desktop, i, error); }) ||
                !program)
                continue;
            int processId = 0;
            if (call([&](GError** error) { processId = int(atspi_accessible_get_process_id(program, error)); }) &&
                (owner.processId == 0 || processId == owner.processId)) {
                if (AtspiAccessible* window = windowOf(program, owner.title, owner.processId != 0)) {
                    addChildTexts(window, answer.texts, 0);
                    g_object_unref(window);
                }
            }
            g_object_unref(program);
        }
        if (desktop)
            g_object_unref(desktop);
        if (hung_)
            answer = {{}, false, false};
        return answer;
    }

    // The program's window of that title (case ignored when no name is the same); the only window of the program
    // when none has the title and the program is known by its process.
    AtspiAccessible* windowOf(AtspiAccessible* program, const std::string& title, bool onlyWindowWill) {
        int count = 0;
        if (!call([&](GError** error) { count = atspi_accessible_get_child_count(program, error); }))
            return nullptr;
        AtspiAccessible* caseless = nullptr;
        AtspiAccessible* only = nullptr;
        for (int i = 0; i < count && !hung_; ++i) {
            AtspiAccessible* window = nullptr;
            if (!call([&](GError** error) { window = atspi_accessible_get_child_at_index(program, i, error); }) ||
                !window)
                continue;
            std::string name;
            if (!call([&](GError** error) { name = takeString(atspi_accessible_get_name(window, error)); })) {
                g_object_unref(window);
                continue;
            }
            if (name == title) {
                g_clear_object(&caseless);
                g_clear_object(&only);
                return window;
            }
            if (!caseless && runtime::upper(name) == runtime::upper(title))
                caseless = static_cast<AtspiAccessible*>(g_object_ref(window));
            if (count == 1 && onlyWindowWill)
                only = static_cast<AtspiAccessible*>(g_object_ref(window));
            g_object_unref(window);
        }
        if (caseless) {
            g_clear_object(&only);
            return caseless;
        }
        return only;
    }

    void add(std::vector<std::string>& texts, std::string text) {
        text = std::string(runtime::fitUtf8(runtime::clip(text), MaxText));
        if (!text.empty() && std::find(texts.begin(), texts.end(), text) == texts.end())
            texts.push_back(std::move(text));
    }

    void addChildTexts(AtspiAccessible* parent, std::vector<std::string>& texts, int depth) {
        int count = 0;
        if (depth >= MaxDepth ||
            !call([&](GError** error) { count = atspi_accessible_get_child_count(parent, error); }))
            return;
        for (int i = 0; i < count && !hung_ && nodes_ < MaxNodes && Clock::now() - walkStart_ < ReadBudget; ++i) {
            AtspiAccessible* control = nullptr;
            if (!call([&](GError** error) { control = atspi_accessible_get_child_at_index(parent, i, error); }) ||
                !control)
                continue;
            ++nodes_;
            call([&](GError** error) { add(texts, takeString(atspi_accessible_get_name(control, error))); });
            if (AtspiText* text = atspi_accessible_get_text_iface(control)) {
                gint length = 0;
                if (call([&](GError** error) { length = atspi_text_get_character_count(text, error); }) && length > 0)
                    call([&](GError** error) {
                        add(texts,
                            takeString(atspi_text_get_text(text, 0, std::min<gint>(length, gint(MaxText)), error)));
                    });
                g_object_unref(text);
            }
            if (!hung_)
                addChildTexts(control, texts, depth + 1);
            g_object_unref(control);
        }
    }

    const std::string displayName_;
    Display* display_ = nullptr;
    pid_t busProcess_ = 0;
    pid_t registryProcess_ = 0;
    std::string ownAddress_;
    Clock::time_point walkStart_;
    int nodes_ = 0;
    bool hung_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    std::optional<ControlOwner> request_;
    std::uint64_t asked_ = 0;
    std::uint64_t answered_ = 0;
    ControlTextsAnswer answer_;
    bool busy_ = false;
    bool stop_ = false;
};

AtspiControlTexts::AtspiControlTexts(const std::shared_ptr<X11Session>& session)
    : reader_(std::make_unique<Reader>(DisplayString(session->display()))) {}

AtspiControlTexts::~AtspiControlTexts() = default;

ControlTextsAnswer AtspiControlTexts::textsOf(const ControlOwner& owner) {
    return reader_->ask(owner);
}

} // namespace platform
