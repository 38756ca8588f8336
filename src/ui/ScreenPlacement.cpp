#include "ui/ScreenPlacement.h"

#include "ui/WindowPositionIni.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

bool undecorated(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return (window.windowFlags() & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)) || type == Qt::Popup ||
           type == Qt::ToolTip || type == Qt::SplashScreen;
}

// The margins the window manager reports for a mapped window; none while it is not mapped.
QMargins reported(const QWidget& window) {
    if (!window.isVisible() || !window.windowHandle() || !window.windowHandle()->isExposed())
        return {};
    return window.windowHandle()->frameMargins();
}

QScreen* screenOr(QScreen* screen, const QWidget* window) {
    if (!screen && window)
        screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The work area of the screen the frame opens on: the one under its centre, else the window's own.
QRect workAreaFor(const QRect& frame, const QWidget& window) {
    QScreen* screen = screenOr(QGuiApplication::screenAt(frame.center()), &window);
    return screen ? screen->availableGeometry() : QRect();
}

// The frame as it will be: its top-left is the window's position (a window's position is its frame's), its size the
// window's grown by the margins.
QRect frameOf(const QWidget& window, const QMargins& margins) {
    return QRect(window.pos(), window.size().grownBy(margins));
}

void moveFrameTo(QWidget& window, const QRect& fitted, const QMargins& margins) {
    if (const QSize size = fitted.size().shrunkBy(margins).expandedTo(window.minimumSize()); size != window.size())
        window.resize(size);
    if (fitted.topLeft() != window.pos())
        window.move(fitted.topLeft());
}

// Watches one top-level window: places it again while its size changes before the window manager has mapped it,
// keeps it inside the work area after, and asks for the keyboard once it is mapped.
class Keeper final : public QObject {
public:
    Keeper(QWidget& window, QWidget* over, bool takesKeyboard)
        : QObject(&window), window_(window), over_(over), centred_(!window.testAttribute(Qt::WA_Moved)),
          takesKeyboard_(takesKeyboard) {
        keepers().push_back(this);
        window.installEventFilter(this);
        watchHandle();
    }
    ~Keeper() override { std::erase(keepers(), this); }
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    static Keeper* of(const QWidget& window) {
        const auto found = std::find_if(keepers().begin(), keepers().end(),
                                        [&window](const Keeper* keeper) { return &keeper->window_ == &window; });
        return found == keepers().end() ? nullptr : *found;
    }

    void place() {
        if (busy_ || (window_.windowState() & Qt::WindowFullScreen))
            return;
        busy_ = true;
        SettleSize(window_);
        const QMargins margins = FrameMargins(window_);
        const QSize frameSize = window_.size().grownBy(margins);
        QRect frame;
        QRect area;
        if (centred_) {
            QWidget* over = over_ && over_->isVisible() && !over_->isMinimized() ? over_.data() : nullptr;
            QScreen* screen = screenOr(over ? QGuiApplication::screenAt(over->frameGeometry().center())
                                            : QGuiApplication::screenAt(QCursor::pos()),
                                       over);
            if (!screen) {
                busy_ = false;
                return;
            }
            area = screen->availableGeometry();
            const QPoint centre = over ? over->frameGeometry().center() : area.center();
            frame = QRect(centre - QPoint(frameSize.width() / 2, frameSize.height() / 2), frameSize);
        } else {
            frame = QRect(window_.pos(), frameSize);
            area = workAreaFor(frame, window_);
        }
        moveFrameTo(window_, FitFrame(frame, area), margins);
        busy_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_) {
            switch (event->type()) {
            case QEvent::Show:
                watchHandle();
                order_ = ++openings();
                mapped_ = false;
                place();
                break;
            case QEvent::Resize:
                if (busy_ || !window_.isVisible())
                    break;
                // Before the user has seen it the window is placed afresh for its final size; after, only kept in.
                if (mapped_)
                    KeepInWorkArea(window_);
                else
                    place();
                break;
            default:
                break;
            }
        } else if (event->type() == QEvent::Expose && !mapped_ && window_.isVisible() &&
                   static_cast<QWindow*>(watched)->isExposed()) {
            mapped_ = true;
            // Now the window manager's frame is known, not estimated.
            KeepInWorkArea(window_);
            if (takesKeyboard_ && newestShown()) {
                window_.raise();
                window_.activateWindow();
            }
        }
        return false;
    }

private:
    static std::vector<Keeper*>& keepers() {
        static std::vector<Keeper*> all;
        return all;
    }
    static int& openings() {
        static int count = 0;
        return count;
    }

    // No window of ours opened after this one is still showing: the keyboard belongs to this one.
    bool newestShown() const {
        return std::none_of(keepers().begin(), keepers().end(), [this](const Keeper* other) {
            return other != this && other->order_ > order_ && other->window_.isVisible();
        });
    }

    void watchHandle() {
        QWindow* handle = window_.windowHandle();
        if (handle && handle != handle_) {
            handle->installEventFilter(this);
            handle_ = handle;
        }
    }

    QWidget& window_;
    QPointer<QWidget> over_;
    QPointer<QWindow> handle_;
    bool centred_;
    bool takesKeyboard_;
    bool busy_ = false;
    bool mapped_ = false;
    int order_ = 0;
};

} // namespace

QMargins FrameMargins(const QWidget& window) {
    if (undecorated(window))
        return {};
    if (QMargins margins = reported(window); !margins.isNull())
        return margins;
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top != &window && !undecorated(*top))
            if (QMargins margins = reported(*top); !margins.isNull())
                return margins;
    // Nothing mapped yet to go by: a title bar of the style's height or a line of its font and some, and a border.
    constexpr int border = 4;
    const int title = std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight),
                               QFontMetrics(window.font()).height() + 2 * border);
    return QMargins(border, title + border, border, border);
}

void SettleSize(QWidget& window) {
    if (window.layout())
        window.layout()->activate();
    if (!window.testAttribute(Qt::WA_Resized)) {
        window.adjustSize();
        window.setAttribute(Qt::WA_Resized, false);
    }
}

void PlaceOnScreen(QWidget& window, QWidget* over, bool takesKeyboard) {
    if (Keeper* keeper = Keeper::of(window)) {
        keeper->place();
        return;
    }
    (new Keeper(window, over, takesKeyboard))->place();
}

void KeepInWorkArea(QWidget& window) {
    if (!window.isVisible() ||
        (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QMargins margins = FrameMargins(window);
    const QRect frame = frameOf(window, margins);
    const QRect fitted = FitFrame(frame, workAreaFor(frame, window));
    if (fitted != frame)
        moveFrameTo(window, fitted, margins);
}

} // namespace ui
