// A small X program for the X11 tests: a top-level window with a title, a class and named child windows. It closes
// when asked through WM_DELETE_WINDOW and prints every key, button and focus change it receives, one line each:
//   window 0x<id>                          once the window is mapped (or created, with --unmapped)
//   KeyPress key=<keysym> sym=<keysym> state=0x<mask> text=<characters>
//   KeyRelease key=... (the same fields)
//   ButtonPress <button> x=<x> y=<y> root=<x>,<y>
//   ButtonRelease <button> x=... (the same fields)
//   FocusIn
//   closing
//   docked 0x<id>                          (--tray) a program's tray icon window was taken in
// key is the unshifted keysym of the key, sym the one the modifiers chose, text what the key types (Latin-1
// characters written as UTF-8).
// Options: --title TEXT, --class NAME, --child NAME (repeatable), --geometry WxH+X+Y, --unmapped, --tray (the
// window is the desktop's notification area: it owns the screen's tray selection and shows the icons programs
// dock there), --pictures N (the window shows the next of N pictures every second as its background: the least an
// X program does to move a picture every second, what the program's busy animation is measured against).

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string hex(unsigned long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%lx", value);
    return buffer;
}

std::string keysymName(KeySym keysym) {
    const char* name = XKeysymToString(keysym);
    return name ? name : hex(keysym);
}

std::string latin1ToUtf8(const char* text, int length) {
    std::string out;
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::string title = "Velmora Test Window";
    std::string className = "VelmoraTestWindow";
    std::vector<std::string> children;
    unsigned width = 300, height = 200;
    int x = 0, y = 0;
    bool mapped = true;
    bool tray = false;
    int pictureCount = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (option == "--title") {
            title = value;
            ++i;
        } else if (option == "--class") {
            className = value;
            ++i;
        } else if (option == "--child") {
            children.push_back(value);
            ++i;
        } else if (option == "--geometry") {
            std::sscanf(value, "%ux%u+%d+%d", &width, &height, &x, &y);
            ++i;
        } else if (option == "--unmapped") {
            mapped = false;
        } else if (option == "--tray") {
            tray = true;
        } else if (option == "--pictures") {
            pictureCount = std::atoi(value);
            ++i;
        }
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "TestWindow: cannot open the display\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    // No border: the window's place is where its inside starts.
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width, height, 0,
                                              BlackPixel(display, screen), WhitePixel(display, screen));

    XSizeHints* sizeHints = XAllocSizeHints();
    sizeHints->flags = USPosition | USSize;
    sizeHints->x = x;
    sizeHints->y = y;
    sizeHints->width = static_cast<int>(width);
    sizeHints->height = static_cast<int>(height);
    XClassHint classHint{const_cast<char*>("velmora-test-window"), const_cast<char*>(className.c_str())};
    XTextProperty name{};
    char* titleText = const_cast<char*>(title.c_str());
    Xutf8TextListToTextProperty(display, &titleText, 1, XUTF8StringStyle, &name);
    XSetWMProperties(display, window, &name, &name, argv, argc, sizeHints, nullptr, &classHint);
    XFree(name.value);
    XFree(sizeHints);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XSelectInput(display, window,
                 KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask |
                     FocusChangeMask);

    for (std::size_t i = 0; i < children.size(); ++i) {
        const Window child = XCreateSimpleWindow(display, window, 10 + static_cast<int>(i) * 70, 10, 60, 30, 1,
                                                 BlackPixel(display, screen), WhitePixel(display, screen));
        XStoreName(display, child, children[i].c_str());
        XMapWindow(display, child);
    }

    // The tray protocol: owning the selection makes the tray there; a dock request names the icon's window.
    const Atom trayOpcode = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
    constexpr long RequestDock = 0;
    if (tray) {
        const Atom selection = XInternAtom(display, ("_NET_SYSTEM_TRAY_S" + std::to_string(screen)).c_str(), False);
        XSetSelectionOwner(display, selection, window, CurrentTime);
        XClientMessageEvent manager{};
        manager.type = ClientMessage;
        manager.window = RootWindow(display, screen);
        manager.message_type = XInternAtom(display, "MANAGER", False);
        manager.format = 32;
        manager.data.l[0] = CurrentTime;
        manager.data.l[1] = static_cast<long>(selection);
        manager.data.l[2] = static_cast<long>(window);
        XSendEvent(display, RootWindow(display, screen), False, StructureNotifyMask,
                   reinterpret_cast<XEvent*>(&manager));
    }

    // Each picture made once and kept by the server; moving on is two requests.
    std::vector<Pixmap> pictures;
    if (pictureCount > 0) {
        const GC gc = XCreateGC(display, window, 0, nullptr);
        for (int i = 0; i < pictureCount; ++i) {
            const Pixmap picture = XCreatePixmap(display, window, width, height, DefaultDepth(display, screen));
            XSetForeground(display, gc, 0x203040UL * static_cast<unsigned long>(i + 1));
            XFillRectangle(display, picture, gc, 0, 0, width, height);
            pictures.push_back(picture);
        }
        XFreeGC(display, gc);
    }

    if (mapped) {
        XMapWindow(display, window);
    } else {
        XSync(display, False);
        say("window " + hex(window));
    }

    std::size_t shownPicture = 0;
    // The turns keep to the second whatever events come between them.
    auto nextTurn = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
        if (!pictures.empty() && XPending(display) == 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(nextTurn - std::chrono::steady_clock::now());
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            if (left.count() <= 0 || poll(&connection, 1, int(left.count())) == 0) {
                shownPicture = (shownPicture + 1) % pictures.size();
                XSetWindowBackgroundPixmap(display, window, pictures[shownPicture]);
                XClearWindow(display, window);
                XFlush(display);
                nextTurn += std::chrono::seconds(1);
                continue;
            }
        }
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case MapNotify:
            if (event.xmap.window == window)
                say("window " + hex(window));
            break;
        case MappingNotify:
            XRefreshKeyboardMapping(&event.xmapping);
            break;
        case KeyPress:
        case KeyRelease: {
            char text[32] = {};
            KeySym chosen = NoSymbol;
            const int length = XLookupString(&event.xkey, text, sizeof text - 1, &chosen, nullptr);
            say(std::string(event.type == KeyPress ? "KeyPress" : "KeyRelease") +
                " key=" + keysymName(XLookupKeysym(&event.xkey, 0)) + " sym=" + keysymName(chosen) +
                " state=" + hex(event.xkey.state) + " text=" + latin1ToUtf8(text, length));
            break;
        }
        case ButtonPress:
        case ButtonRelease:
            say(std::string(event.type == ButtonPress ? "ButtonPress " : "ButtonRelease ") +
                std::to_string(event.xbutton.button) + " x=" + std::to_string(event.xbutton.x) +
                " y=" + std::to_string(event.xbutton.y) + " root=" + std::to_string(event.xbutton.x_root) + "," +
                std::to_string(event.xbutton.y_root));
            break;
        case FocusIn:
            say("FocusIn");
            break;
        case ClientMessage:
            if (tray && event.xclient.message_type == trayOpcode && event.xclient.data.l[1] == RequestDock) {
                const auto icon = static_cast<Window>(event.xclient.data.l[2]);
                XReparentWindow(display, icon, window, 0, 0);
                XMapRaised(display, icon);
                XSync(display, False);
                say("docked " + hex(icon));
            } else if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
                say("closing");
                XCloseDisplay(display);
                return 0;
            }
            break;
        default:
            break;
        }
    }
}
