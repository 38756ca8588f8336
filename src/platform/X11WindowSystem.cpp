/*
 * Lists, inspects, activates and closes other programs' windows through Xlib. The helpers longs()
 * and text() read properties, title(), className() and visible() build on them or on Xlib's own
 * readers, and the public methods combine these into entries. Foreign windows can vanish between
 * two requests, so the public methods work under an X11ErrorTrap, while the private helpers set
 * none and rely on their caller's. Where a window manager announces a hint, the work goes through
 * it; otherwise the window tree is walked or the server is asked directly.
 */
#include "platform/X11WindowSystem.h"

#include "platform/Utf8.h"
#include "platform/X11Session.h"
#include "runtime/FixedText.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

// Titles and class names are kept to this many bytes, as the window lists hold them.
constexpr std::size_t MaxWindowText = 1023;
// Child windows are looked for this deep at most (a guard against absurd trees).
constexpr int MaxChildDepth = 32;

// The zeroed buffer and the length one short of its size keep the name terminated even when it is
// cut. A failure gives an empty name, which processId() then finds different from any machine a
// window names.
std::string hostName() {
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? name : "";
}

} // namespace

X11WindowSystem::X11WindowSystem(std::shared_ptr<X11Session> session) : session_(std::move(session)) {}

// Reads a whole property of 32-bit items in one request, the length being counted in 32-bit units.
// A missing property, another type or format and a property without items all give an empty
// vector, so callers can't tell these apart.
std::vector<unsigned long> X11WindowSystem::longs(WindowId window, const char* property, unsigned long type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(session_->display(), window, session_->atom(property), 0, LONG_MAX / 4, False, type,
                           &actualType, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // On a 64-bit system each item therefore takes 8 bytes in this buffer although its value
        // has 32 bits; reading it as 32-bit integers would yield every value followed by a filler.
        const auto* items = reinterpret_cast<const unsigned long*>(data); // Xlib hands 32-bit items as longs
        values.assign(items, items + count);
    }
    // The buffer is Xlib's and may be set even when the type or format did not fit, so it is freed
    // outside the success branch.
    if (data)
        XFree(data);
    return values;
}

// The byte-string counterpart of longs(): it accepts format 8 only and takes the length from the
// item count, so embedded zero bytes survive. The bytes are not converted; the caller knows the
// encoding from the type it asked for.
std::string X11WindowSystem::text(WindowId window, const char* property, unsigned long type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(session_->display(), window, session_->atom(property), 0, LONG_MAX / 4, False, type,
                           &actualType, &format, &count, &after, &data) == Success &&
        data && format == 8)
        value.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return value;
}

// Prefers the UTF-8 name and turns to WM_NAME only when that is missing or empty. WM_NAME carries
// its own encoding, so it is converted by that: Latin-1 for STRING, as it stands for UTF8_STRING,
// and through Xlib for others such as compound text.
std::string X11WindowSystem::title(WindowId window) {
    std::string name = text(window, "_NET_WM_NAME", session_->atom("UTF8_STRING"));
    if (name.empty()) {
        XTextProperty property{};
        if (XGetWMName(session_->display(), window, &property) && property.value && property.nitems > 0) {
            const std::string raw(reinterpret_cast<const char*>(property.value), property.nitems);
            if (property.encoding == XA_STRING) {
                name = Latin1ToUtf8(raw);
            } else if (property.encoding == session_->atom("UTF8_STRING")) {
                name = raw;
            } else {
                char** list = nullptr;
                int count = 0;
                // A positive result counts characters that could not be converted but still comes
                // with a list; only negative codes are failures. The list's strings are joined
                // without a separator, and on failure the raw bytes are better than no title.
                if (Xutf8TextPropertyToTextList(session_->display(), &property, &list, &count) >= Success && list) {
                    for (int i = 0; i < count; ++i)
                        name += list[i];
                    XFreeStringList(list);
                } else {
                    name = raw;
                }
            }
        }
        if (property.value)
            XFree(property.value);
    }
    return std::string(runtime::fitUtf8(name, MaxWindowText));
}

// A class hint holds an instance name and a class name; only the class is returned, but both
// strings were allocated by Xlib and both must be freed.
std::string X11WindowSystem::className(WindowId window) {
    XClassHint hint{};
    std::string name;
    if (XGetClassHint(session_->display(), window, &hint)) {
        if (hint.res_class)
            name = Latin1ToUtf8(hint.res_class);
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return std::string(runtime::fitUtf8(name, MaxWindowText));
}

bool X11WindowSystem::exists(WindowId window) {
    XWindowAttributes attributes;
    // Zero is turned away before the server is asked, as it is no window and would raise an X
    // error.
    return window && XGetWindowAttributes(session_->display(), window, &attributes);
}

// IsViewable requires the window and all its ancestors to be mapped. A window manager may keep a
// minimized window mapped and mark it hidden instead, so the state list is checked as well.
bool X11WindowSystem::visible(WindowId window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(session_->display(), window, &attributes) || attributes.map_state != IsViewable)
        return false;
    const auto states = longs(window, "_NET_WM_STATE", XA_ATOM);
    return std::find(states.begin(), states.end(), session_->atom("_NET_WM_STATE_HIDDEN")) == states.end();
}

// Takes three steps: the root names a check window, that window must name itself, and only then is
// the root's list of supported hints believed. If the root says 0x400003, the same property on
// window 0x400003 must also hold 0x400003.
bool X11WindowSystem::windowManagerSupports(const char* hint) {
    const auto check = longs(session_->root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty())
        return false;
    // A window manager that died leaves its hints behind; its check window is then gone or no longer names itself.
    X11ErrorTrap trap(session_->display());
    const auto self = longs(check.front(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (trap.error() || self.empty() || self.front() != check.front())
        return false;
    const auto supported = longs(session_->root(), "_NET_SUPPORTED", XA_ATOM);
    return std::find(supported.begin(), supported.end(), session_->atom(hint)) != supported.end();
}

std::vector<WindowId> X11WindowSystem::treeChildren(WindowId window) {
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<WindowId> list;
    // The server lists children from bottom to top, so the range is copied backwards: A, B, C
    // becomes C, B, A. A failed query leaves the list empty, the same as a window without
    // children.
    if (XQueryTree(session_->display(), window, &root, &parent, &children, &count) && children)
        list.assign(std::make_reverse_iterator(children + count), std::make_reverse_iterator(children));
    if (children)
        XFree(children);
    return list;
}

// A program's window inside a frame of a window manager that keeps no client list: the window that has WM_STATE.
WindowId X11WindowSystem::clientOf(WindowId frame) {
    // The search goes level by level, starting with the frame itself, so the WM_STATE window
    // nearest the top wins. If none turns up within MaxChildDepth levels, the frame stands in for
    // the client and callers still get a usable window.
    std::vector<WindowId> pending{frame};
    for (int depth = 0; depth < MaxChildDepth && !pending.empty(); ++depth) {
        std::vector<WindowId> next;
        for (const WindowId window : pending) {
            if (!longs(window, "WM_STATE", session_->atom("WM_STATE")).empty())
                return window;
            for (const WindowId child : treeChildren(window))
                next.push_back(child);
        }
        pending = std::move(next);
    }
    return frame;
}

// Climbs from any window to the one directly below the root, then goes down again with clientOf(),
// because that outermost window may be only the manager's frame. Zero means the query failed or
// the root was not reached within MaxChildDepth steps.
WindowId X11WindowSystem::topLevelOf(WindowId window) {
    for (int depth = 0; depth < MaxChildDepth; ++depth) {
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(session_->display(), window, &root, &parent, &children, &count))
            return 0;
        // Only the parent is wanted, but XQueryTree allocates the child list as well.
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            return clientOf(window);
        window = parent;
    }
    return 0;
}

std::vector<WindowEntry> X11WindowSystem::topWindows() {
    X11ErrorTrap trap(session_->display()); // windows may vanish while they are being read
    std::vector<WindowId> order;
    if (windowManagerSupports("_NET_CLIENT_LIST_STACKING")) {
        const auto stacking = longs(session_->root(), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
        // The stacking list runs from bottom to top and is reversed to put the topmost window
        // first.
        order.assign(stacking.rbegin(), stacking.rend());
    } else if (windowManagerSupports("_NET_CLIENT_LIST")) {
        const auto clients = longs(session_->root(), "_NET_CLIENT_LIST", XA_WINDOW);
        // This list follows the order in which windows were first mapped, which says nothing about
        // stacking, so it is kept as it stands.
        order.assign(clients.begin(), clients.end());
    } else {
        for (const WindowId child : treeChildren(session_->root()))
            order.push_back(clientOf(child));
    }
    std::vector<WindowEntry> list;
    for (const WindowId window : order) {
        std::string name = title(window);
        // Untitled windows are left out. This also drops windows that vanished after the order was
        // read, since their title comes back empty.
        if (!name.empty())
            list.push_back({window, className(window), std::move(name), visible(window)});
    }
    return list;
}

// Adds descendants depth first to one flat list: a child, then everything below it, then its next
// sibling. The depth limit ends the recursion even on an absurdly deep tree.
void X11WindowSystem::addChildren(WindowId window, std::vector<WindowEntry>& list, int depth) {
    if (depth >= MaxChildDepth)
        return;
    for (const WindowId child : treeChildren(window)) {
        std::string name = title(child);
        if (!name.empty())
            list.push_back({child, className(child), std::move(name), visible(child)});
        // The descent happens for untitled children too, so a nameless container does not hide the
        // named windows inside it.
        addChildren(child, list, depth + 1);
    }
}

std::vector<WindowEntry> X11WindowSystem::childWindows(WindowId window) {
    X11ErrorTrap trap(session_->display());
    std::vector<WindowEntry> list;
    addChildren(window, list, 0);
    return list;
}

int X11WindowSystem::processId(WindowId window) {
    X11ErrorTrap trap(session_->display());
    const auto pid = longs(window, "_NET_WM_PID", XA_CARDINAL);
    // The upper bound keeps the later cast to int from changing the value, and zero is reserved
    // for "not known".
    if (trap.error() || pid.empty() || pid.front() == 0 || pid.front() > INT_MAX)
        return 0;
    // The process number is only meaningful on the machine the program runs on.
    const std::string machine = text(window, "WM_CLIENT_MACHINE", XA_STRING);
    // A window that names no machine is taken as local.
    if (!machine.empty() && machine != hostName())
        return 0;
    return static_cast<int>(pid.front());
}

// The result is a full path when the exe link can be read. The link of another user's process
// usually can't be, and then the kernel's short process name is returned without a path. If the
// process has ended, both reads fail and the result is empty.
std::string X11WindowSystem::programOf(WindowId window) {
    const int pid = processId(window);
    if (pid == 0)
        return {};
    const std::filesystem::path process = "/proc/" + std::to_string(pid);
    std::error_code error;
    const auto executable = std::filesystem::read_symlink(process / "exe", error);
    if (!error)
        return executable.string();
    std::ifstream comm(process / "comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// The target is the window the event is sent to, while about is the window it concerns; they
// differ when the root is asked to act on a program's window. The result tells only that the event
// was sent, not that anyone acted on it.
bool X11WindowSystem::sendClientMessage(WindowId target, WindowId about, const char* type, std::vector<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = session_->atom(type);
    event.xclient.format = 32;
    // A format-32 message has room for five longs; further values are dropped.
    for (std::size_t i = 0; i < data.size() && i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    // A window manager listens on the root for the substructure events, so those masks bring the
    // message to it. With an empty mask the event goes to the client that created the target
    // window.
    const long mask = target == session_->root() ? SubstructureRedirectMask | SubstructureNotifyMask : NoEventMask;
    return XSendEvent(session_->display(), target, False, mask, &event) != 0;
}

// True means that no X error was seen, not that the window has the focus: a window manager is free
// to decline the request.
bool X11WindowSystem::activate(WindowId window) {
    X11ErrorTrap trap(session_->display());
    if (!exists(window))
        return false;
    if (windowManagerSupports("_NET_ACTIVE_WINDOW")) {
        // Source 2: a request on the user's behalf, which window managers do not treat as focus stealing.
        constexpr long SourcePager = 2;
        sendClientMessage(session_->root(), window, "_NET_ACTIVE_WINDOW",
                          {SourcePager, CurrentTime, static_cast<long>(foreground())});
        return trap.error() == 0;
    }
    XRaiseWindow(session_->display(), window);
    // Focusing a window that is not viewable is an X error, which the trap turns into false.
    XSetInputFocus(session_->display(), window, RevertToParent, CurrentTime);
    return trap.error() == 0;
}

// Zero stands for no active window, an unknown one, or one that vanished during the search.
WindowId X11WindowSystem::foreground() {
    X11ErrorTrap trap(session_->display());
    if (windowManagerSupports("_NET_ACTIVE_WINDOW")) {
        const auto active = longs(session_->root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        return active.empty() ? 0 : active.front();
    }
    Window focus = None;
    int revert = 0;
    XGetInputFocus(session_->display(), &focus, &revert);
    // None and PointerRoot are special values rather than windows, so walking up from them would
    // fail.
    if (focus == None || focus == PointerRoot || focus == session_->root())
        return 0;
    // Without a window manager the focus may sit on a control deep inside the program, hence the
    // climb to its top-level window.
    const WindowId top = topLevelOf(focus);
    return trap.error() ? 0 : top;
}

std::string X11WindowSystem::windowTitle(WindowId window) {
    X11ErrorTrap trap(session_->display());
    if (!exists(window))
        return {};
    std::string name = title(window);
    // The window can go between the check and the read, so a title gathered while an error
    // occurred is thrown away.
    return trap.error() ? std::string() : name;
}

std::optional<ScreenRect> X11WindowSystem::screenRect(WindowId window) {
    X11ErrorTrap trap(session_->display());
    XWindowAttributes attributes;
    if (!window || !XGetWindowAttributes(session_->display(), window, &attributes))
        return std::nullopt;
    int x = 0, y = 0;
    Window child = None;
    // The position in the attributes is relative to the parent, often a frame, so the window's own
    // origin is translated to the root instead. A borderless client at 4,24 in a borderless frame
    // at 100,50 gives 104,74. Width and height are the client's alone, without the frame.
    if (!XTranslateCoordinates(session_->display(), window, session_->root(), 0, 0, &x, &y, &child) || trap.error())
        return std::nullopt;
    return ScreenRect{x, y, attributes.width, attributes.height};
}

// Tries the gentlest way first: the program's own delete protocol, then the window manager, and
// disconnecting the client last. Under the first two the program may still ask its user or stay
// open, so true means only that no X error was seen.
bool X11WindowSystem::close(WindowId window) {
    X11ErrorTrap trap(session_->display());
    if (!exists(window))
        return false;
    Atom* protocols = nullptr;
    int count = 0;
    bool deletable = false;
    if (XGetWMProtocols(session_->display(), window, &protocols, &count) && protocols) {
        deletable = std::find(protocols, protocols + count, session_->atom("WM_DELETE_WINDOW")) != protocols + count;
        XFree(protocols);
    }
    if (deletable) {
        sendClientMessage(window, window, "WM_PROTOCOLS",
                          {static_cast<long>(session_->atom("WM_DELETE_WINDOW")), CurrentTime});
    } else if (windowManagerSupports("_NET_CLOSE_WINDOW")) {
        constexpr long SourcePager = 2;
        // Here the time comes before the source, the reverse of the order in the
        // _NET_ACTIVE_WINDOW message.
        sendClientMessage(session_->root(), window, "_NET_CLOSE_WINDOW", {CurrentTime, SourcePager});
    } else {
        // A program that takes part in no close protocol is disconnected, as window managers do with it.
        XKillClient(session_->display(), window);
    }
    return trap.error() == 0;
}

std::optional<PointerPlace> X11WindowSystem::pointer() {
    X11ErrorTrap trap(session_->display());
    Display* display = session_->display();
    Window root = None, under = None;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    // False: the mouse is on another screen of the display.
    if (!XQueryPointer(display, session_->root(), &root, &under, &x, &y, &windowX, &windowY, &buttons))
        return std::nullopt;
    // The pointer's coordinates are kept in every later result, even when no window can be named.
    PointerPlace place{x, y, {}, {}};
    if (under == None)
        return place;
    // The child of the root is the program's window, or the frame a window manager put around it.
    const WindowId top = clientOf(under);
    WindowId inner = top;
    // Each round asks which child of inner lies under the pointer and steps into it, until there
    // is none. Over a frame's title bar the first round already finds no child of the client, so
    // the place names the window but no control.
    for (int depth = 0; depth < MaxChildDepth; ++depth) {
        Window child = None;
        int innerX = 0, innerY = 0;
        if (!XTranslateCoordinates(display, session_->root(), inner, x, y, &innerX, &innerY, &child) || child == None)
            break;
        inner = child;
    }
    place.window = {top, title(top), className(top)};
    if (inner != top)
        place.control = {inner, title(inner), className(inner)};
    if (trap.error()) // a window went while it was read
        return PointerPlace{x, y, {}, {}};
    return place;
}

} // namespace platform
