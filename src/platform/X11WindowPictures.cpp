/*
 * Shows named pictures as the background of one X window, so the server repaints them itself.
 * Control runs use() to bind a window, keep() to store an image on the client side, then show(),
 * which uploads the image on first need and reuses its pixmap afterwards. The pixmaps and the
 * graphics context fit only the bound window's depth, so switching windows discards them together
 * with the images, and keep() has to be called again after that.
 */
#include "platform/X11WindowPictures.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {

std::unique_ptr<WindowPictures> ToolkitWindowPictures() {
    // Other Qt platforms have no X connection to draw on; the caller gets null there and must do
    // without window pictures.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return nullptr;
    return std::make_unique<X11WindowPictures>(x11->display());
}

X11WindowPictures::X11WindowPictures(Display* display) : display_(display) {}

X11WindowPictures::~X11WindowPictures() {
    // The pixmaps and the context live in the server, so they are released while the connection is
    // still open.
    forget();
}

bool X11WindowPictures::use(std::uintptr_t window) {
    // Asking again for the same window keeps its pictures and repeats the earlier answer without a
    // request to the server, also when that answer was false.
    if (window == window_)
        return visual_ != nullptr;
    forget();
    images_.clear();
    window_ = window;
    visual_ = nullptr;
    XWindowAttributes attributes{};
    // Only TrueColor at depth 24 or 32 is accepted, because upload() hands over 32-bit RGB words
    // without converting them to the visual.
    if (!window || !XGetWindowAttributes(display_, Window(window), &attributes) || !attributes.visual ||
        attributes.visual->c_class != TrueColor || (attributes.depth != 24 && attributes.depth != 32))
        return false;
    depth_ = attributes.depth;
    visual_ = attributes.visual;
    return true;
}

void X11WindowPictures::keep(const std::string& name, const QImage& image) {
    // Format_RGB32 gives each pixel one 32-bit word, the layout upload() describes to Xlib.
    images_[name] = image.convertToFormat(QImage::Format_RGB32);
    // A pixmap already sent under this name shows the old picture; dropping it makes the next
    // show() upload the new one.
    if (auto sent = pixmaps_.find(name); sent != pixmaps_.end()) {
        XFreePixmap(display_, sent->second);
        pixmaps_.erase(sent);
    }
}

void X11WindowPictures::forget() {
    for (const auto& [name, pixmap] : pixmaps_)
        XFreePixmap(display_, pixmap);
    pixmaps_.clear();
    images_.clear();
    if (gc_)
        XFreeGC(display_, gc_);
    gc_ = nullptr;
}

void X11WindowPictures::show(const std::string& name) {
    if (!visual_)
        return;
    auto sent = pixmaps_.find(name);
    if (sent == pixmaps_.end()) {
        const auto image = images_.find(name);
        if (image == images_.end())
            return;
        sent = pixmaps_.emplace(name, upload(image->second)).first;
    }
    XSetWindowBackgroundPixmap(display_, Window(window_), sent->second);
    // Setting a background changes nothing on the screen until the window is cleared, and the
    // flush sends both requests without waiting for other traffic.
    XClearWindow(display_, Window(window_));
    XFlush(display_);
}

unsigned long X11WindowPictures::upload(const QImage& image) {
    const Pixmap pixmap =
        XCreatePixmap(display_, Window(window_), unsigned(image.width()), unsigned(image.height()), unsigned(depth_));
    // One context serves all the pixmaps, since they share the window's depth; forget() frees it
    // before another window can bring a different depth.
    if (!gc_)
        gc_ = XCreateGC(display_, pixmap, 0, nullptr);
    XImage* sent = XCreateImage(display_, static_cast<Visual*>(visual_), unsigned(depth_), ZPixmap, 0,
                                reinterpret_cast<char*>(const_cast<uchar*>(image.constBits())), unsigned(image.width()),
                                unsigned(image.height()), 32, int(image.bytesPerLine()));
    if (sent) {
        // The bits are the host's 32-bit words; Xlib swaps them if the server's order differs.
        sent->byte_order = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? LSBFirst : MSBFirst;
        XPutImage(display_, pixmap, gc_, sent, 0, 0, 0, 0, unsigned(image.width()), unsigned(image.height()));
        // XDestroyImage would otherwise free the pixel buffer, which belongs to the QImage.
        sent->data = nullptr; // the bits stay the QImage's
        XDestroyImage(sent);
    }
    return pixmap;
}

} // namespace platform
