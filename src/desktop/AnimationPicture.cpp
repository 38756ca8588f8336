#include "desktop/AnimationPicture.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace desktop {

namespace {

Display* qtDisplay() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

} // namespace

// A window of its own on the X server, showing the picture as its background. Qt neither paints nor fills it: the
// server draws the background whenever the window is exposed.
class AnimationPicture::ServerWindow : public QWidget {
public:
    ServerWindow(AnimationPicture& picture, Display* display)
        : QWidget(&picture), display_(display), pictures_(picture.pictures_) {
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ~ServerWindow() override {
        if (qtDisplay()) // else the connection went with the application
            forgetPixmaps();
    }

    // False once the window turned out to have a depth the pictures cannot be sent in.
    bool usable() const { return usable_; }

    void showPicture(const std::string& name) {
        shown_ = name;
        apply();
    }
    // What lies beneath changed: every picture is laid over it again.
    void backdropChanged() {
        forgetPixmaps();
        apply();
    }

    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {}

    bool event(QEvent* event) override {
        if (event->type() == QEvent::WinIdChange) {
            window_ = 0;
            apply();
        }
        return QWidget::event(event);
    }

private:
    // Sets the shown picture as the window's background once the window exists.
    void apply() {
        if (!usable_ || shown_.empty() || !internalWinId())
            return;
        if (window_ != Window(internalWinId()) && !takeWindow())
            return;
        const auto picture = pictures_.find(shown_);
        if (picture == pictures_.end())
            return;
        auto pixmap = pixmaps_.find(shown_);
        if (pixmap == pixmaps_.end())
            pixmap = pixmaps_.emplace(shown_, upload(composed(picture->second))).first;
        XSetWindowBackgroundPixmap(display_, window_, pixmap->second);
        XClearWindow(display_, window_);
        XFlush(display_);
    }

    bool takeWindow() {
        XWindowAttributes attributes{};
        const Window window = Window(internalWinId());
        if (!XGetWindowAttributes(display_, window, &attributes) || !attributes.visual ||
            attributes.visual->c_class != TrueColor || (attributes.depth != 24 && attributes.depth != 32)) {
            usable_ = false;
            hide();
            parentWidget()->update(); // painted by Qt from now on
            return false;
        }
        if (depth_ != attributes.depth)
            forgetPixmaps(); // sent for another depth
        window_ = window;
        depth_ = attributes.depth;
        visual_ = attributes.visual;
        return true;
    }

    void forgetPixmaps() {
        for (const auto& [name, pixmap] : pixmaps_)
            XFreePixmap(display_, pixmap);
        pixmaps_.clear();
        if (gc_)
            XFreeGC(display_, gc_);
        gc_ = nullptr;
    }

    // The picture over what the tool bar (or whatever holds the animation) draws at its place.
    QImage composed(const QPixmap& picture) const {
        const QWidget* picturePlace = parentWidget();
        const qreal ratio = devicePixelRatioF();
        QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(picturePlace->palette().color(picturePlace->backgroundRole()));
        if (QWidget* holder = picturePlace->parentWidget())
            holder->render(&image, QPoint(), QRegion(picturePlace->geometry()), QWidget::DrawWindowBackground);
        QPainter painter(&image);
        painter.drawPixmap(rect(), picture);
        return image;
    }

    Pixmap upload(const QImage& image) {
        const Pixmap pixmap =
            XCreatePixmap(display_, window_, unsigned(image.width()), unsigned(image.height()), unsigned(depth_));
        if (!gc_)
            gc_ = XCreateGC(display_, pixmap, 0, nullptr);
        XImage* sent = XCreateImage(display_, visual_, unsigned(depth_), ZPixmap, 0,
                                    reinterpret_cast<char*>(const_cast<uchar*>(image.constBits())),
                                    unsigned(image.width()), unsigned(image.height()), 32, int(image.bytesPerLine()));
        if (sent) {
            // The bits are the host's 32-bit words; Xlib swaps them if the server's order differs.
            sent->byte_order = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? LSBFirst : MSBFirst;
            XPutImage(display_, pixmap, gc_, sent, 0, 0, 0, 0, unsigned(image.width()), unsigned(image.height()));
            sent->data = nullptr; // the bits stay the QImage's
            XDestroyImage(sent);
        }
        return pixmap;
    }

    Display* display_;
    const std::map<std::string, QPixmap>& pictures_;
    bool usable_ = true;
    Window window_ = 0;
    int depth_ = 0;
    Visual* visual_ = nullptr;
    GC gc_ = nullptr;
    std::map<std::string, Pixmap> pixmaps_;
    std::string shown_;
};

AnimationPicture::AnimationPicture(QWidget* parent) : QWidget(parent) {
    if (Display* display = qtDisplay())
        server_ = new ServerWindow(*this, display);
}

AnimationPicture::~AnimationPicture() = default;

bool AnimationPicture::shownByServer() const {
    return server_ && server_->usable();
}

void AnimationPicture::showPicture(const std::string& name, const std::function<QPixmap(QSize)>& draw) {
    if (name == shown_)
        return;
    shown_ = name;
    if (!pictures_.count(name))
        pictures_.emplace(name, draw((QSizeF(size()) * devicePixelRatioF()).toSize()));
    if (shownByServer())
        server_->showPicture(name);
    if (!shownByServer())
        update();
}

void AnimationPicture::resizeEvent(QResizeEvent*) {
    if (server_) {
        server_->setGeometry(rect());
        server_->backdropChanged();
    }
}

void AnimationPicture::moveEvent(QMoveEvent*) {
    if (server_)
        server_->backdropChanged();
}

void AnimationPicture::changeEvent(QEvent* event) {
    if (server_ && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
        server_->backdropChanged();
    QWidget::changeEvent(event);
}

void AnimationPicture::paintEvent(QPaintEvent*) {
    if (shownByServer())
        return;
    const auto picture = pictures_.find(shown_);
    if (picture != pictures_.end())
        QPainter(this).drawPixmap(rect(), picture->second);
}

} // namespace desktop
