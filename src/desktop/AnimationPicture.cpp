#include "desktop/AnimationPicture.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace desktop {

namespace {

Display* qtDisplay() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

} // namespace

// Sets pixmaps the server holds as a window's background, one each period, from a thread of its own on a connection
// of its own. The thread waits for a run without waking; in a run it wakes once a period, for one write.
class AnimationPicture::Player {
public:
    explicit Player(const char* displayName) : connection_(xcb_connect(displayName, nullptr)) {
        if (xcb_connection_has_error(connection_))
            return;
        usable_ = true;
        thread_ = std::thread([this] { run(); });
    }
    ~Player() {
        if (thread_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                quit_ = true;
            }
            changed_.notify_all();
            thread_.join();
        }
        xcb_disconnect(connection_);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    bool usable() const { return usable_; }

    void play(xcb_window_t window, std::vector<xcb_pixmap_t> pixmaps, std::chrono::steady_clock::duration period) {
        stop();
        {
            std::lock_guard lock(mutex_);
            window_ = window;
            pixmaps_ = std::move(pixmaps);
            period_ = period;
            start_ = std::chrono::steady_clock::now();
            shown_ = -1;
            playing_ = true;
            stopped_ = false;
        }
        changed_.notify_all();
    }

    bool playing() const {
        std::lock_guard lock(mutex_);
        return playing_;
    }

    // The index of the pixmap shown last (-1: none yet). Once the run is stopped, the server has carried out
    // everything the run asked of it, so the caller's own requests come after it.
    int shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }

    void stop() {
        std::unique_lock lock(mutex_);
        if (!playing_)
            return;
        playing_ = false;
        changed_.notify_all();
        stopped_changed_.wait(lock, [&] { return stopped_; });
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        while (true) {
            // A run asked for is taken even when it was stopped already, so its stop is answered.
            changed_.wait(lock, [&] { return quit_ || !stopped_; });
            if (quit_ && stopped_)
                return;
            auto at = start_ + period_;
            std::size_t next = 0;
            while (!changed_.wait_until(lock, at, [&] { return quit_ || !playing_; })) {
                xcb_change_window_attributes(connection_, window_, XCB_CW_BACK_PIXMAP, &pixmaps_[next]);
                xcb_clear_area(connection_, 0, window_, 0, 0, 0, 0);
                xcb_flush(connection_);
                shown_ = int(next);
                // A thread held back (a machine asleep) skips the pictures it missed, keeping the run's beat.
                const auto now = std::chrono::steady_clock::now();
                do {
                    at += period_;
                    next = (next + 1) % pixmaps_.size();
                } while (at <= now);
            }
            // A round trip: the server has read and done every request before it. Errors (a window gone meanwhile)
            // are queued by then and dropped.
            std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
            while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_))
                std::free(event);
            stopped_ = true;
            stopped_changed_.notify_all();
        }
    }

    xcb_connection_t* connection_;
    bool usable_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::condition_variable stopped_changed_;
    bool quit_ = false;
    bool playing_ = false;
    bool stopped_ = true;
    xcb_window_t window_ = 0;
    std::vector<xcb_pixmap_t> pixmaps_;
    std::chrono::steady_clock::duration period_{};
    std::chrono::steady_clock::time_point start_;
    int shown_ = -1;
    std::thread thread_;
};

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
        player_.reset();
        if (qtDisplay()) // else the connection went with the application
            forgetPixmaps();
    }

    // False once the window turned out to have a depth the pictures cannot be sent in.
    bool usable() const { return usable_; }

    void showPicture(const std::string& name) {
        stop();
        shown_ = name;
        apply();
    }

    // Plays the run when the window exists and a connection for the player can be had.
    bool play(const std::vector<std::string>& names, std::chrono::milliseconds period) {
        stop();
        if (!usable_ || !internalWinId() || (window_ != Window(internalWinId()) && !takeWindow()))
            return false;
        if (!player_)
            player_ = std::make_unique<Player>(DisplayString(display_));
        if (!player_->usable())
            return false;
        const std::size_t sent = pixmaps_.size();
        std::vector<xcb_pixmap_t> pixmaps;
        for (const std::string& name : names)
            pixmaps.push_back(xcb_pixmap_t(pixmap(name)));
        if (pixmaps_.size() != sent)
            XSync(display_, False); // the server holds new pixmaps before the player, on its own connection, names them
        run_ = names;
        player_->play(xcb_window_t(window_), std::move(pixmaps), period);
        return true;
    }

    bool playing() const { return player_ && player_->playing(); }

    // The picture shown, the run's last one while a run plays.
    std::string shownName() const {
        const int played = player_ ? player_->shown() : -1;
        return played >= 0 && std::size_t(played) < run_.size() ? run_[std::size_t(played)] : shown_;
    }

    // Stops a run at the picture it shows.
    void stop() {
        if (!player_ || !player_->playing())
            return;
        player_->stop();
        shown_ = shownName();
        run_.clear();
    }

    // What lies beneath changed: every picture is laid over it again.
    void backdropChanged() {
        stop();
        forgetPixmaps();
        apply();
    }

    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {}

    bool event(QEvent* event) override {
        if (event->type() == QEvent::WinIdChange) {
            stop();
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
        if (!pictures_.count(shown_))
            return;
        XSetWindowBackgroundPixmap(display_, window_, pixmap(shown_));
        XClearWindow(display_, window_);
        XFlush(display_);
    }

    // The server's copy of a kept picture, sent the first time it is asked for.
    Pixmap pixmap(const std::string& name) {
        auto sent = pixmaps_.find(name);
        if (sent == pixmaps_.end())
            sent = pixmaps_.emplace(name, upload(composed(pictures_.at(name)))).first;
        return sent->second;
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
    std::unique_ptr<Player> player_;
    std::vector<std::string> run_; // the names of the run the player plays
};

AnimationPicture::AnimationPicture(QWidget* parent, Drawing draw) : QWidget(parent), draw_(std::move(draw)) {
    if (Display* display = qtDisplay())
        server_ = new ServerWindow(*this, display);
    QObject::connect(&nextPicture_, &QTimer::timeout, this, [this] { playNext(); });
}

AnimationPicture::~AnimationPicture() = default;

bool AnimationPicture::shownByServer() const {
    return server_ && server_->usable();
}

const QPixmap& AnimationPicture::picture(const std::string& name) {
    auto kept = pictures_.find(name);
    if (kept == pictures_.end())
        kept = pictures_.emplace(name, draw_(name, (QSizeF(size()) * devicePixelRatioF()).toSize())).first;
    return kept->second;
}

void AnimationPicture::showPicture(const std::string& name) {
    stopPlaying();
    if (name != shown_)
        show(name);
}

void AnimationPicture::show(const std::string& name) {
    shown_ = name;
    picture(name);
    if (shownByServer())
        server_->showPicture(name);
    if (!shownByServer())
        update();
}

void AnimationPicture::playPictures(const std::vector<std::string>& names, std::chrono::milliseconds period) {
    stopPlaying();
    if (names.empty() || !isVisible())
        return;
    if (std::all_of(names.begin(), names.end(), [&](const std::string& name) { return name == names.front(); })) {
        showPicture(names.front()); // nothing moves
        return;
    }
    for (const std::string& name : names)
        picture(name);
    if (shownByServer() && server_->play(names, period))
        return;
    run_ = names;
    runShown_ = names.size() - 1;
    nextPicture_.start(period);
}

void AnimationPicture::playNext() {
    runShown_ = (runShown_ + 1) % run_.size();
    show(run_[runShown_]);
}

void AnimationPicture::stopPlaying() {
    nextPicture_.stop();
    if (server_ && server_->playing()) {
        server_->stop();
        shown_ = server_->shownName();
    }
}

bool AnimationPicture::playing() const {
    return nextPicture_.isActive() || (server_ && server_->playing());
}

std::string AnimationPicture::shownName() const {
    return server_ && server_->playing() ? server_->shownName() : shown_;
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

void AnimationPicture::hideEvent(QHideEvent*) {
    stopPlaying();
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
