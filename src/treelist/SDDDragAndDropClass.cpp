/*
 * Turns mouse movement on one control into a Qt drag and lets a paired control take it when their
 * identifiers match. Init adds the identifier to a list kept on the drag control and puts one
 * event filter on both surfaces. The filter starts a drag once a left press has moved far enough,
 * and on the receiving side it checks the dragged data before accepting. An accepted drop is
 * posted to the window as two events, which TakeEvent turns into the calls of Drag and Drop.
 */
#include "treelist/SDDDragAndDropClass.h"

#include "ui/WindowManager.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QStringList>

namespace treelist {

namespace {
// The identifiers of the pairings that start at a control, kept on the control so one drag carries them all.
constexpr char DragIdsProperty[] = "dragIds";
// DragData joins with this character and Accepts splits on it, so an identifier must not contain a
// line break.
constexpr char IdSeparator = '\n';

// Where a control takes mouse and drop events: a list's viewport, or the control itself.
QWidget* surface(QWidget* control) {
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    return area ? area->viewport() : control;
}

// Cuts trailing spaces but keeps leading ones: "Names  " pairs with "Names", while " Names" does
// not. A text of spaces becomes empty, which Init refuses.
std::string trimmed(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

bool dragging = false; // one drag at a time, whichever pairing of the control starts it
} // namespace

// Each pairing has its own filter on its two surfaces. Answering false passes the event on, so the
// control still selects rows and the filter of another pairing on the same surface gets its turn.
class SDDDragAndDropClass::Watcher : public QObject {
public:
    explicit Watcher(SDDDragAndDropClass& owner) : owner_(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events of a list arrive at its viewport, so the comparison is with the surface and not
        // the control. The two flags are independent: one control may be both drag and drop side.
        const bool onDrag = owner_.drag_ && watched == surface(owner_.drag_);
        const bool onDrop = owner_.drop_ && watched == surface(owner_.drop_);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (onDrag && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                owner_.pressing_ = true;
                owner_.pressed_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            }
            break;
        case QEvent::MouseButtonRelease:
            owner_.pressing_ = false;
            break;
        case QEvent::MouseMove:
            // The distance is the sum of both axes: with a start distance of 10, a press at
            // (10,10) starts a drag at (16,14), since 6 + 4 = 10. Smaller movements stay ordinary
            // mouse moves.
            if (onDrag && owner_.pressing_ && !dragging &&
                (static_cast<QMouseEvent*>(event)->position().toPoint() - owner_.pressed_).manhattanLength() >=
                    QApplication::startDragDistance()) {
                // Cleared before the drag starts, because exec blocks until the drag is over and
                // the button's release may go to the drag instead of this filter.
                owner_.pressing_ = false;
                owner_.startDrag();
                return true;
            }
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
            if (onDrop) {
                auto* move = static_cast<QDragMoveEvent*>(event);
                if (owner_.Accepts(move->mimeData())) {
                    // The action has to be the move that startDrag offers. It is set before
                    // accept, which confirms whatever action the event holds.
                    move->setDropAction(Qt::MoveAction);
                    move->accept();
                    return true;
                }
            }
            break;
        case QEvent::Drop:
            if (onDrop) {
                auto* drop = static_cast<QDropEvent*>(event);
                if (owner_.Accepts(drop->mimeData())) {
                    drop->setDropAction(Qt::MoveAction);
                    drop->accept();
                    owner_.dropped();
                    return true;
                }
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    SDDDragAndDropClass& owner_;
};

SDDDragAndDropClass::SDDDragAndDropClass() = default;
SDDDragAndDropClass::~SDDDragAndDropClass() = default;

bool SDDDragAndDropClass::Init(ui::WindowManager& window, QWidget* drag, QWidget* drop, std::string_view id) {
    return Init(window, drag, drop, id, {}, {});
}

bool SDDDragAndDropClass::Init(ui::WindowManager& window, QWidget* drag, QWidget* drop, std::string_view id,
                               std::string cursor, std::string dropCursor) {
    // A missing control is refused like a blank identifier, before any property or filter is
    // touched.
    id_ = trimmed(id);
    if (id_.empty() || !drag || !drop)
        return false;
    window_ = &window;
    drag_ = drag;
    drop_ = drop;
    cursor_ = std::move(cursor);
    dropCursor_ = std::move(dropCursor);
    // Pairings that share a drag control add to one list: after "Names" and "Groups" the drag
    // carries both. The contains check keeps a repeated Init from adding a duplicate.
    QStringList ids = drag->property(DragIdsProperty).toStringList();
    if (!ids.contains(QString::fromStdString(id_)))
        ids.append(QString::fromStdString(id_));
    drag->setProperty(DragIdsProperty, ids);
    // A second Init replaces the watcher, and destroying the old one takes its filters off the
    // controls it was watching.
    watcher_ = std::make_unique<Watcher>(*this);
    surface(drag)->installEventFilter(watcher_.get());
    surface(drop)->installEventFilter(watcher_.get());
    surface(drop)->setAcceptDrops(true);
    drop->setAcceptDrops(true);
    window.AddItem(*this);
    return true;
}

std::unique_ptr<QMimeData> SDDDragAndDropClass::DragData() const {
    auto data = std::make_unique<QMimeData>();
    const QStringList ids = drag_ ? drag_->property(DragIdsProperty).toStringList() : QStringList();
    data->setData(MimeType, ids.join(QLatin1Char(IdSeparator)).toUtf8());
    return data;
}

// Whole identifiers are compared, case included, so a drag carrying "Names2" is not taken by the
// pairing "Names".
bool SDDDragAndDropClass::Accepts(const QMimeData* data) const {
    if (!data || !data->hasFormat(MimeType) || id_.empty())
        return false;
    const QStringList ids = QString::fromUtf8(data->data(MimeType)).split(QLatin1Char(IdSeparator));
    return ids.contains(QString::fromStdString(id_));
}

void SDDDragAndDropClass::startDrag() {
    // Qt disposes of the drag object after the drag, and setMimeData takes over the data, hence
    // the release.
    auto* drag = new QDrag(drag_);
    drag->setMimeData(DragData().release());
    if (!cursor_.empty())
        drag->setDragCursor(QPixmap(QString::fromStdString(cursor_)), Qt::IgnoreAction);
    if (!dropCursor_.empty())
        drag->setDragCursor(QPixmap(QString::fromStdString(dropCursor_)), Qt::MoveAction);
    // The flag stays set while exec runs its own event handling, so a mouse move seen by another
    // pairing's filter cannot start a second drag inside this one.
    dragging = true;
    drag->exec(Qt::MoveAction); // the normal cursor comes back when it ends
    dragging = false;
}

void SDDDragAndDropClass::dropped() {
    // Into the window's loop, where the drag control hears of it before the drop control.
    window_->Post(DragEvent, drag_.data());
    window_->Post(DropEvent, drop_.data());
}

// The null check matters because a deleted control leaves its pointer null, which would otherwise
// equal the null control of an unrelated event.
ui::Level SDDDragAndDropClass::TakeEvent(int event, QObject* control, int) {
    if (event == DragEvent && control && control == drag_.data())
        Drag();
    else if (event == DropEvent && control && control == drop_.data())
        Drop();
    return ui::Level::Benign;
}

} // namespace treelist
