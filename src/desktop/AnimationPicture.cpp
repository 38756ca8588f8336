#include "desktop/AnimationPicture.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/present.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <thread>

namespace desktop {

namespace {

QNativeInterface::QX11Application* qtX11() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

Display* qtDisplay() {
    auto* x11 = qtX11();
    return x11 ? x11->display() : nullptr;
}

// The screen's refresh count and the server's time in microseconds when it was read.
struct ScreenCount {
    std::uint64_t msc = 0;
    std::uint64_t ust = 0;
};

// The pictures of a run the server is handed at once: two minutes' worth at a picture a second, well past the next
// tick, which hands it the next run.
constexpr std::size_t kServerRunLength = 120;

} // namespace

// A window of its own on the X server, showing the picture as its background. Qt neither paints nor fills it: the
// server draws the background whenever the window is exposed.
class AnimationPicture::ServerWindow : public QWidget {
public:
    ServerWindow(AnimationPicture& picture, Display* display)
        : QWidget(&picture), display_(display), connection_(qtX11()->connection()), pictures_(picture.pictures_) {
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ~ServerWindow() override {
        if (qtDisplay()) { // else the connection went with the application
            stop();
            forgetPixmaps();
            forgetCounter();
        }
    }

    // False once the window turned out to have a depth the pictures cannot be sent in.
    bool usable() const { return usable_; }

    void showPicture(const std::string& name) {
        stop();
        shown_ = name;
        apply();
        if (!framesPerMicrosecond_)
            readScreenCount(); // the count's pace is known by the time a run is played
    }

    // Hands the run to the server, which presents each picture at the screen's refresh nearest its moment; false
    // where the server cannot (no Present extension, or the refresh's pace not known yet).
    bool play(const std::vector<std::string>& names, std::chrono::milliseconds period) {
        stop();
        if (names.empty() || !usable_ || !internalWinId() ||
            (window_ != Window(internalWinId()) && !takeWindow()))
            return false;
        const std::optional<ScreenCount> now = readScreenCount();
        if (!now || !framesPerMicrosecond_)
            return false;
        // A window of the run's own over this one: its destruction drops the presentations still queued.
        XSetWindowAttributes attributes{};
        unsigned long mask = 0;
        if (pictures_.count(shown_)) {
            attributes.background_pixmap = pixmap(shown_);
            mask = CWBackPixmap;
        }
        const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
        runWindow_ = XCreateWindow(display_, window_, 0, 0, unsigned(pixels.width()), unsigned(pixels.height()), 0,
                                   CopyFromParent, InputOutput, CopyFromParent, mask, &attributes);
        XMapWindow(display_, runWindow_);
        std::vector<Pixmap> pixmaps;
        for (const std::string& name : names)
            pixmaps.push_back(pixmap(name));
        XFlush(display_); // the window and pictures come before the presentations, sent on the same connection
        const double framesPerPeriod = double(std::chrono::microseconds(period).count()) * *framesPerMicrosecond_;
        for (std::size_t k = 1; k <= kServerRunLength; ++k)
            xcb_present_pixmap(connection_, xcb_window_t(runWindow_), xcb_pixmap_t(pixmaps[(k - 1) % pixmaps.size()]),
                               std::uint32_t(k), 0, 0, 0, 0, 0, 0, 0, XCB_PRESENT_OPTION_NONE,
                               now->msc + std::uint64_t(std::llround(double(k) * framesPerPeriod)), 0, 0, 0, nullptr);
        xcb_flush(connection_);
        run_ = names;
        runStart_ = std::chrono::steady_clock::now();
        runPeriod_ = period;
        return true;
    }

    bool playing() const { return runWindow_ != 0; }

    // The picture shown, while a run plays the one its moment has come for.
    std::string shownName() const {
        if (!runWindow_ || run_.empty())
            return shown_;
        const auto periods = std::size_t((std::chrono::steady_clock::now() - runStart_) / runPeriod_);
        if (periods == 0)
            return shown_;
        return run_[(std::min(periods, kServerRunLength) - 1) % run_.size()];
    }

    // Stops a run at the picture it shows.
    void stop() {
        if (!runWindow_)
            return;
        shown_ = shownName();
        if (pictures_.count(shown_))
            XSetWindowBackgroundPixmap(display_, window_, pixmap(shown_));
        XDestroyWindow(display_, runWindow_);
        XFlush(display_);
        runWindow_ = 0;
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
            // The run's window and the count's listener went with the old window.
            runWindow_ = 0;
            run_.clear();
            forgetCounter();
            window_ = 0;
            apply();
        }
        return QWidget::event(event);
    }

private:
    // The count now, by a notice the server sends at once to a listener of this window's, read from a queue of its
    // own (the toolkit's reader sorts it there). The count's pace comes from two counts five seconds apart or more.
    std::optional<ScreenCount> readScreenCount() {
        if (!window_ || !presentable())
            return std::nullopt;
        XFlush(display_);
        if (!counterAnswers_) {
            counterId_ = xcb_generate_id(connection_);
            counterAnswers_ = xcb_register_for_special_xge(connection_, &xcb_present_id, counterId_, nullptr);
            xcb_present_select_input(connection_, counterId_, xcb_window_t(window_),
                                     XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
        }
        const std::uint32_t serial = ++counterSerial_;
        xcb_present_notify_msc(connection_, xcb_window_t(window_), serial, 0, 0, 0);
        xcb_flush(connection_);
        std::optional<ScreenCount> count;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (!count && std::chrono::steady_clock::now() < until && !xcb_connection_has_error(connection_)) {
            xcb_generic_event_t* event = xcb_poll_for_special_event(connection_, counterAnswers_);
            if (!event) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            const auto* notice = reinterpret_cast<const xcb_present_complete_notify_event_t*>(event);
            if (notice->event_type == XCB_PRESENT_COMPLETE_NOTIFY &&
                notice->kind == XCB_PRESENT_COMPLETE_KIND_NOTIFY_MSC && notice->serial == serial)
                count = ScreenCount{notice->msc, notice->ust};
            std::free(event);
        }
        if (count)
            notePace(*count);
        else
            presentable_ = false; // a server that does not answer at once is not asked again
        return count;
    }

    void notePace(const ScreenCount& count) {
        constexpr std::uint64_t kPaceSpan = 5'000'000; // microseconds
        if (!paceFrom_ || count.msc < paceFrom_->msc) { // a count started afresh (another screen, a mode change)
            paceFrom_ = count;
            framesPerMicrosecond_.reset();
        } else if (count.ust >= paceFrom_->ust + kPaceSpan) {
            const double pace = double(count.msc - paceFrom_->msc) / double(count.ust - paceFrom_->ust);
            // One refresh a second to a thousand; a count standing still (a screen switched off) has none.
            framesPerMicrosecond_ = pace >= 1e-6 && pace <= 1e-3 ? std::optional<double>(pace) : std::nullopt;
            paceFrom_ = count;
        }
    }

    bool presentable() {
        if (!presentable_) {
            presentable_ = false;
            const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_present_id);
            if (extension && extension->present) {
                xcb_present_query_version_reply_t* version =
                    xcb_present_query_version_reply(connection_, xcb_present_query_version(connection_, 1, 2), nullptr);
                presentable_ = version != nullptr;
                std::free(version);
            }
        }
        return *presentable_;
    }

    void forgetCounter() {
        if (counterAnswers_)
            xcb_unregister_for_special_event(connection_, counterAnswers_);
        counterAnswers_ = nullptr;
    }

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
    xcb_connection_t* connection_;
    const std::map<std::string, QPixmap>& pictures_;
    bool usable_ = true;
    Window window_ = 0;
    int depth_ = 0;
    Visual* visual_ = nullptr;
    GC gc_ = nullptr;
    std::map<std::string, Pixmap> pixmaps_;
    std::string shown_;
    std::optional<bool> presentable_; // asked once
    // The listener for the screen count's answers, on this window, and its queue of their own.
    xcb_present_event_t counterId_ = 0;
    xcb_special_event_t* counterAnswers_ = nullptr;
    std::uint32_t counterSerial_ = 0;
    std::optional<ScreenCount> paceFrom_;
    std::optional<double> framesPerMicrosecond_;
    // The run the server plays, in a window of its own.
    Window runWindow_ = 0;
    std::vector<std::string> run_;
    std::chrono::steady_clock::time_point runStart_;
    std::chrono::milliseconds runPeriod_{1000};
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
    // The server takes the rest of the run over once it can (the screen's pace is learnt over the first seconds).
    if (!shownByServer())
        return;
    std::vector<std::string> rest;
    std::rotate_copy(run_.begin(), run_.begin() + std::ptrdiff_t(runShown_ + 1), run_.end(), std::back_inserter(rest));
    if (server_->play(rest, std::chrono::milliseconds(nextPicture_.interval())))
        nextPicture_.stop();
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
