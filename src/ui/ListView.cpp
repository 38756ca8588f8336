/*
 * Shows one page of a browse and turns keys, wheel turns and thumb moves into events posted to the
 * window, instead of moving through the rows itself. Attach connects the view to its window and
 * browse; until then nothing is posted. ShowRows, ShowCurrent and ShowThumb bring the table in
 * line with a new page, current row and thumb position. The remaining methods size the columns and
 * rows and give access to the window's other controls and requests.
 */
#include "ui/ListView.h"

#include "ui/BrowseClass.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Events.h"
#include "ui/ListDelegate.h"
#include "ui/ListModel.h"
#include "ui/WindowManager.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr int ThumbPageStep = 10;
// The character code posted with Locate when the Backspace key is pressed.
constexpr int Backspace = 8;
// Qt reports wheel turns in eighths of a degree, and a usual notch is 15 degrees.
constexpr int WheelNotch = 120;
constexpr char ProblemTitle[] = "List";
} // namespace

// The model, the delegate and the thumb have this view as their parent, which deletes them.
ListView::ListView(QWidget* parent)
    : QTableView(parent), model_(new ListModel(this)), delegate_(new ListDelegate(this)),
      thumb_(new QScrollBar(Qt::Vertical, this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    // The table holds only the current page, so its own scroll bar could not show the place in the
    // whole list; the thumb does that.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);

    // The range is fixed and does not follow the number of rows.
    thumb_->setRange(0, 100);
    thumb_->setPageStep(ThumbPageStep);
    thumb_->hide();
    // Each action posts the same event as the matching key. A drag is not handled here but falls
    // to the default, and is posted once when the slider is released.
    connect(thumb_, &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            post(event::ScrollDown);
            break;
        case QAbstractSlider::SliderSingleStepSub:
            post(event::ScrollUp);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            post(event::PageDown);
            break;
        case QAbstractSlider::SliderPageStepSub:
            post(event::PageUp);
            break;
        case QAbstractSlider::SliderToMinimum:
            post(event::ScrollTop);
            break;
        case QAbstractSlider::SliderToMaximum:
            post(event::ScrollBottom);
            break;
        default:
            break;
        }
    });
    connect(thumb_, &QScrollBar::sliderReleased, this, [this] { post(event::ScrollDrag); });
}

ListView::~ListView() = default;

bool ListView::Attach(WindowManager& window, BrowseClass& browse, ListFormatError* error) {
    // Set before SetFormat, so that the browse receives the format too. Both are kept as plain
    // pointers and must stay alive while the view uses them.
    window_ = &window;
    browse_ = &browse;
    // The format comes from the widget's property, which must be set before this call. If it does
    // not parse, the browse is not added to the window.
    if (!SetFormat(property(FormatProperty).toString().toStdString(), error))
        return false;
    model_->SetBrowse(&browse);
    window.AddItem(browse);
    placeThumb();
    return true;
}

bool ListView::SetFormat(std::string_view text, ListFormatError* error) {
    ListFormatError problem;
    std::optional<ListFormat> format = ListFormat::parse(text, problem);
    // A text that does not parse changes nothing: the view keeps the format it had.
    if (!format) {
        if (error)
            *error = problem;
        return false;
    }
    model_->SetFormat(*format);
    if (browse_)
        browse_->SetFormat(*format);
    applyColumns();
    return true;
}

void ListView::ShowLayout(const ListFormat& layout) {
    // Unlike SetFormat, this leaves the browse's own format alone.
    model_->SetFormat(layout);
    applyColumns();
    // A new format resets the model, which clears the current row and selection, so the row is
    // shown again.
    if (browse_)
        ShowCurrent(browse_->Current());
}

void ListView::SetHeaderMark(int column, std::string_view token, bool underline) {
    model_->SetHeaderMark(column, token, underline);
}

const ListFormat& ListView::Format() const {
    return model_->Format();
}

void ListView::SetIcon(int index, const QIcon& icon) {
    model_->SetIcon(index, icon);
}

double ListView::UnitWidth() const {
    // As dialog units are measured: the 52 letters' average, which a font's own average character falls short of.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // A dialog unit across is a quarter of the average character. Letters 364 pixels wide in all
    // average 7, which makes a unit 1.75 pixels.
    return fontMetrics().horizontalAdvance(letters) / 52.0 / 4.0;
}

int ListView::CellPadding() const {
    // The item view draws its text inside the focus frame's margin and one pixel more on either side.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // The margin counts on both sides, and a visible grid line takes one pixel more.
    return 2 * margin + (showGrid() ? 1 : 0);
}

int ListView::SectionWidth(int units) const {
    // With 1.75 pixels a unit and a padding of 6, 40 units are 70 + 6 = 76 pixels; SectionUnits
    // turns 76 back into 40.
    return int(std::lround(units * UnitWidth())) + CellPadding();
}

int ListView::SectionUnits(int pixels) const {
    const double unit = UnitWidth();
    // A section narrower than its padding counts as 0 units, and a unit of 0 is never divided by.
    return unit > 0 ? std::max(0, int(std::lround((pixels - CellPadding()) / unit))) : 0;
}

void ListView::applyColumns() {
    const double unit = UnitWidth();
    // The delegate turns indents into pixels with the same unit as the columns, so it is set each
    // time they are laid out.
    delegate_->SetUnitWidth(unit);
    QHeaderView* header = horizontalHeader();
    const ListFormat& format = Format();
    for (std::size_t i = 0; i < format.columns.size(); ++i) {
        const ListColumn& column = format.columns[i];
        header->setSectionResizeMode(int(i), column.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
        // A header (and the group header over a first column) is never cut: its column is at least as wide.
        int needed = 0;
        // The header may have two lines, the group's over the column's own, and the longer one
        // decides.
        for (const QString& line : model_->headerData(int(i), Qt::Horizontal).toString().split(QLatin1Char('\n')))
            needed = std::max(needed, header->fontMetrics().horizontalAdvance(line));
        if (needed > 0)
            needed += 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // At 1.75 pixels a unit and a padding of 6, 10 units are 24 pixels; a header needing 58
        // makes the section 58.
        header->resizeSection(int(i), std::max(SectionWidth(column.width), needed));
    }
}

void ListView::placeThumb() {
    QWidget* parent = parentWidget();
    // Done once: frame_ is set at the end. Without a parent there is no place for a frame, and the
    // thumb stays hidden.
    if (frame_ || !parent)
        return;
    // The thumb stands beside the table, in the table's place in the form's layout.
    auto* frame = new QWidget(parent);
    frame->setObjectName(objectName() + QStringLiteral("Frame"));
    frame->setSizePolicy(sizePolicy());
    QLayout* outer = parent->layout();
    // replaceWidget hands back the old layout item, which now belongs to the caller and is deleted
    // below. When nothing was replaced, the frame takes the table's geometry instead.
    QLayoutItem* replaced = outer ? outer->replaceWidget(this, frame) : nullptr;
    if (!replaced)
        frame->setGeometry(geometry());
    delete replaced;
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Adding the table to this layout makes the frame its parent. A change of parent hides a
    // widget, hence the calls to show() below.
    layout->addWidget(this);
    layout->addWidget(thumb_);
    frame->show();
    show();
    thumb_->show();
    // Lays the form out at once, so the table has its new size before Attach returns.
    if (outer)
        outer->activate();
    frame_ = frame;
}

void ListView::post(int event, int keycode) {
    if (window_)
        window_->Post(event, this, keycode);
}

void ListView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // A change of width alone does not alter how many rows fit.
    if (event->size().height() != event->oldSize().height())
        post(event::Sized);
    fitRows();
}

void ListView::updateGeometries() {
    QTableView::updateGeometries();
    fitRows(); // a horizontal scroll bar that comes or goes changes the room for rows
}

void ListView::fitRows() {
    // The page is as many rows as fit whole; when it is full they share the part of a row left over, which would
    // otherwise show as an empty row below the last. A page that is not full holds every row there is.
    QHeaderView* rows = verticalHeader();
    const int count = model_->rowCount();
    const bool full = count > 0 && count >= VisibleRows();
    // With rows of 20 pixels in a viewport of 110, five rows fit; when the page holds five, each
    // becomes 110 / 5 = 22 high.
    const int size =
        full ? std::max(rows->defaultSectionSize(), viewport()->height() / count) : rows->defaultSectionSize();
    // Only rows of another height are resized. A resize can lead back here through
    // updateGeometries, and the second pass must find nothing left to do.
    for (int row = 0; row < count; ++row)
        if (rows->sectionSize(row) != size)
            rows->resizeSection(row, size);
    // A page that is not full shows every row, so there is nowhere to scroll to.
    thumb_->setEnabled(full);
}

// The keys handled here do not reach QTableView, which would move the current row within the page
// by itself.
void ListView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        return post(event::ScrollUp);
    case Qt::Key_Down:
        return post(event::ScrollDown);
    case Qt::Key_PageUp:
        return post(event::PageUp);
    case Qt::Key_PageDown:
        return post(event::PageDown);
    case Qt::Key_Home:
        return post(event::ScrollTop);
    case Qt::Key_End:
        return post(event::ScrollBottom);
    case Qt::Key_Backspace:
        return post(event::Locate, Backspace);
    default:
        break;
    }
    const QString text = event->text();
    // With Ctrl, Alt or Meta held, the key is a command and not text to locate by.
    const bool typed = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typed && !text.isEmpty() && text.at(0).isPrint()) {
        // Goes by whole code points, so a character that takes two UTF-16 units is posted once.
        for (char32_t character : text.toUcs4())
            post(event::Locate, int(character));
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListView::wheelEvent(QWheelEvent* event) {
    // A turn of 240 posts ScrollUp twice, and one of -120 posts ScrollDown once.
    const int notches = event->angleDelta().y() / WheelNotch;
    for (int i = 0; i < std::abs(notches); ++i)
        post(notches > 0 ? event::ScrollUp : event::ScrollDown);
    // Accepted so that the turn does not go on to scroll a parent widget.
    event->accept();
}

int ListView::VisibleRows() const {
    // Uses the default height and not the rows' present one, which fitRows may have stretched.
    // Both limits of 1 matter: one prevents a division by zero, the other keeps a page from having
    // no rows.
    const int row = std::max(1, verticalHeader()->defaultSectionSize());
    return std::max(1, viewport()->height() / row);
}

int ListView::CurrentRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int ListView::ThumbPosition() const {
    return thumb_->value();
}

void ListView::ShowRows() {
    model_->RowsChanged();
    fitRows();
}

void ListView::ShowCurrent(int row) {
    // A row outside the page, such as -1, leaves the list with no current row.
    if (row < 0 || row >= model_->rowCount()) {
        setCurrentIndex({});
        return;
    }
    if (currentIndex().row() != row)
        setCurrentIndex(model_->index(row, 0));
    else
        selectRow(row);
}

void ListView::ShowThumb(int position) {
    // Blocks the thumb's signals, so a move made by the program is not taken for one by the user.
    const QSignalBlocker quiet(thumb_);
    thumb_->setValue(position);
}

int ListView::Choice(QObject* control) const {
    // Tabs and drop lists both count from 0; -1 means nothing is chosen or the control is of
    // another kind.
    if (auto* tabs = qobject_cast<QTabWidget*>(control))
        return tabs->currentIndex();
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentIndex();
    return -1;
}

std::string ListView::Text(QObject* control) const {
    // A null pointer or an object that is not a widget gives an empty text.
    auto* widget = qobject_cast<QWidget*>(control);
    return widget ? ControlValue(widget) : std::string();
}

void ListView::SetText(QObject* control, std::string_view text) {
    if (auto* widget = qobject_cast<QWidget*>(control))
        SetControlValue(widget, text);
}

void ListView::Enable(QObject* control, bool enabled) {
    if (auto* widget = qobject_cast<QWidget*>(control))
        widget->setEnabled(enabled);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->setEnabled(enabled);
}

int ListView::Ask(int procedure, int request) {
    // Without a window no procedure can run, and the request counts as cancelled.
    return window_ ? window_->Run(procedure, request) : RequestCancelled;
}

void ListView::Selected() {
    if (!window_)
        return;
    // The response is set before the close is posted, so it is in place when the window handles
    // that event.
    window_->SetResponse(RequestCompleted);
    window_->Post(event::CloseWindow);
}

void ListView::Problem(std::string_view text) {
    dialogs().message(text, ProblemTitle, Icon::Exclamation);
}

} // namespace ui
