/*
 * Shows named pictures over the parent's background, singly or as a timed run. With
 * WindowPictures, a native child window shows pictures kept there by name; without them, or once
 * they refuse the window, paintEvent draws from laid_. Both ways use composed(), which lays a
 * drawing from drawn_ over the backdrop. A move, resize, palette or style change therefore drops
 * the composed pictures, which are made again when next shown.
 */
#include "desktop/AnimationPicture.h"

#include <QEvent>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace desktop {

// A window of its own, whose background the window system draws: the toolkit neither paints nor fills it.
class AnimationPicture::ServerWindow : public QWidget {
public:
    explicit ServerWindow(AnimationPicture& picture) : QWidget(&picture) {
        // Set before WA_NativeWindow, so that making this widget native leaves its ancestors as
        // they are.
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {}
    bool event(QEvent* event) override {
        // A new window id means the earlier window's picture is gone or none was shown yet, so the
        // current one is shown again.
        if (event->type() == QEvent::WinIdChange)
            static_cast<AnimationPicture*>(parentWidget())->showOnServer();
        return QWidget::event(event);
    }
};

AnimationPicture::AnimationPicture(QWidget* parent, Drawing draw, std::unique_ptr<platform::WindowPictures> pictures)
    : QWidget(parent), draw_(std::move(draw)), pictures_(std::move(pictures)) {
    // Every pixel is painted: what lies beneath is in each picture already.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (pictures_)
        server_ = new ServerWindow(*this);
    QObject::connect(&nextPicture_, &QTimer::timeout, this, [this] { playNext(); });
}

AnimationPicture::~AnimationPicture() = default;

const QPixmap& AnimationPicture::picture(const std::string& name) {
    auto kept = drawn_.find(name);
    // Drawn in device pixels: a 100 by 50 widget at ratio 1.5 asks for 150 by 75.
    if (kept == drawn_.end())
        kept = drawn_.emplace(name, draw_(name, (QSizeF(size()) * devicePixelRatioF()).toSize())).first;
    return kept->second;
}

QImage AnimationPicture::composed(const std::string& name) {
    const qreal ratio = devicePixelRatioF();
    // At least one pixel each way, because a painter cannot work on the null image an empty size
    // would give.
    QImage image((QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(palette().color(backgroundRole()));
    // Rendering delivers the holder's pending moves and resizes, this widget's among them: the backdrop drawn here is
    // the one they lead to.
    composing_ = true;
    // Only the background is rendered, not the children, so this widget does not end up in its own
    // backdrop.
    if (QWidget* holder = parentWidget())
        holder->render(&image, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    composing_ = false;
    if (!name.empty()) {
        QPainter painter(&image);
        painter.drawPixmap(QRect(QPoint(), size()), picture(name));
    }
    return image;
}

void AnimationPicture::showPicture(const std::string& name) {
    stopPlaying();
    // A run is stopped even when the name is already showing; only the redraw is skipped.
    if (name != shown_)
        show(name);
}

void AnimationPicture::show(const std::string& name) {
    shown_ = name;
    if (!showOnServer())
        update();
}

bool AnimationPicture::showOnServer() {
    if (!server_)
        return false;
    // internalWinId does not create the window, unlike winId; it gives 0 until there is one, and
    // WinIdChange then leads back here.
    const WId window = server_->internalWinId();
    if (!window)
        return true; // shown once the window exists
    if (!pictures_->use(std::uintptr_t(window))) {
        // A window the pictures cannot be shown in: painted here from now on.
        server_->hide();
        // Deletion is deferred because this call may come from the server window's own event().
        server_->deleteLater();
        server_ = nullptr;
        return false;
    }
    if (!pictures_->kept(shown_))
        pictures_->keep(shown_, composed(shown_));
    pictures_->show(shown_);
    return true;
}

void AnimationPicture::backdropChanged() {
    // Moves and resizes delivered while composed() renders end up here; going on would compose
    // again inside that call.
    if (composing_)
        return;
    laid_.clear();
    if (server_) {
        pictures_->forget();
        showOnServer();
    }
}

void AnimationPicture::playPictures(const std::vector<std::string>& names, std::chrono::milliseconds period) {
    stopPlaying();
    if (names.empty() || !isVisible())
        return;
    if (std::all_of(names.begin(), names.end(), [&](const std::string& name) { return name == names.front(); })) {
        showPicture(names.front()); // nothing moves
        return;
    }
    run_ = names;
    // Starts on the last index so that the first tick wraps to 0: with three names, (2 + 1) % 3.
    // Until then the earlier picture stays.
    runShown_ = names.size() - 1;
    nextPicture_.start(period);
}

void AnimationPicture::playNext() {
    runShown_ = (runShown_ + 1) % run_.size();
    // Uses show, since showPicture would stop the timer.
    show(run_[runShown_]);
}

void AnimationPicture::stopPlaying() {
    nextPicture_.stop();
}

bool AnimationPicture::playing() const {
    return nextPicture_.isActive();
}

void AnimationPicture::resizeEvent(QResizeEvent*) {
    drawn_.clear(); // drawn for another size
    // The child takes the new size before backdropChanged composes and shows the picture again.
    if (server_)
        server_->setGeometry(rect());
    backdropChanged();
}

void AnimationPicture::moveEvent(QMoveEvent*) {
    backdropChanged();
}

void AnimationPicture::hideEvent(QHideEvent*) {
    stopPlaying();
}

void AnimationPicture::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        backdropChanged();
    QWidget::changeEvent(event);
}

void AnimationPicture::paintEvent(QPaintEvent*) {
    if (server_)
        return;
    auto laid = laid_.find(shown_);
    if (laid == laid_.end())
        laid = laid_.emplace(shown_, QPixmap::fromImage(composed(shown_))).first;
    QPainter(this).drawPixmap(0, 0, laid->second);
}

} // namespace desktop
