/*
 * Shows the tree in a Qt tree view and serves as the host through which UltraTreeClass reads and
 * moves the selection, scrolls, presses keys and reports progress. User actions are not handled on
 * the spot but posted to the window as events. ShowRows rebuilds the model from the queue and
 * reopens the nodes; syncing_ is on meanwhile, so that the view's own signals are not taken for
 * user actions. Attach has to succeed first, since the model is made there.
 */
#include "treelist/UltraTreeView.h"

#include "treelist/UltraTreeModel.h"
#include "ui/Dialogs.h"
#include "ui/Events.h"
#include "ui/KeyCodes.h"
#include "ui/WindowManager.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>

#include <cstdlib>

namespace treelist {

UltraTreeView::UltraTreeView(QWidget* parent) : QTreeView(parent) {
    // Scrolling per item makes the scroll bar count rows, so ScrollOffset is in rows, not pixels.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click is sent on as an alert key, so it must not open the node by itself too.
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->hide();
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!syncing_)
            post(ExpandedEvent, model_->RowOfIndex(index));
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (!syncing_)
            post(ContractedEvent, model_->RowOfIndex(index));
    });
}

UltraTreeView::~UltraTreeView() = default;

bool UltraTreeView::Attach(ui::WindowManager& window, UltraTreeClass& tree, UltraTreeClass::TreeQueue& treeQ,
                           ui::PopupMenu* popup) {
    window_ = &window;
    tree_ = &tree;
    ui::ListFormatError error;
    // If the format cannot be parsed, no model is made; SelectedRow, SelectRow and ShowRows test
    // for that.
    const auto format = ui::ListFormat::parse(property(FormatProperty).toString().toStdString(), error);
    if (!format)
        return false;
    model_ = new UltraTreeModel(treeQ, this);
    model_->SetFormat(*format);
    setModel(model_);
    tree.Init(this, *this, treeQ, *format, &window, popup);
    for (std::size_t c = 0; c < format->columns.size(); ++c)
        if (format->columns[c].width > 0)
            header()->resizeSection(int(c), format->columns[c].width * fontMetrics().averageCharWidth() / 4);
    // The selection model came with the model.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!syncing_)
            post(ui::event::NewSelection, 0);
    });
    return true;
}

void UltraTreeView::post(int event, int keycode) {
    if (window_)
        window_->Post(event, this, keycode);
}

void UltraTreeView::ShowRows() {
    if (!model_ || !tree_)
        return;
    // Resetting the model loses the current row, the open nodes and the scroll position, so the
    // row and position are saved here and put back at the end.
    const int selected = SelectedRow();
    const int offset = ScrollOffset();
    std::vector<QIcon> icons;
    for (const UltraTreeClass::Icon& icon : tree_->Icons())
        icons.emplace_back(QString::fromStdString(icon.file));
    model_->SetIcons(std::move(icons));
    syncing_ = true;
    // Rebuild works out the nodes from the level field, so the field must be set before it.
    model_->SetLevelField(tree_->LevelFieldNumber());
    model_->Rebuild();
    // Every node whose children are in the queue stands open.
    for (int row = 1; row <= tree_->Records(); ++row)
        if (model_->ShowsChildren(row))
            setExpanded(model_->IndexOfRow(row), true);
    syncing_ = false;
    // If the queue shrank, the last row is taken; with no rows SelectRow(0) finds no index and
    // does nothing. syncing_ is already off, so a change of current row here posts NewSelection.
    if (selected > 0)
        SelectRow(std::min(selected, tree_->Records()));
    // Comes last because SelectRow scrolls too.
    SetScrollOffset(offset);
}

int UltraTreeView::SelectedRow() const {
    return model_ ? model_->RowOfIndex(currentIndex()) : 0;
}

void UltraTreeView::SelectRow(int row) {
    if (!model_)
        return;
    const QModelIndex index = model_->IndexOfRow(row);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}

int UltraTreeView::ScrollOffset() const {
    return verticalScrollBar()->value();
}

void UltraTreeView::SetScrollOffset(int offset) {
    verticalScrollBar()->setValue(offset);
}

bool UltraTreeView::Usable() const {
    // While the top-level window is not shown yet, an enabled list counts as usable, so it can be
    // filled beforehand. Once the window is visible, a list on a hidden page does not.
    return isEnabled() && (isVisible() || !window() || !window()->isVisible() || isVisibleTo(window()));
}

void UltraTreeView::Focus() {
    setFocus();
}

void UltraTreeView::PressKey(int keycode) {
    const QKeySequence keys = ui::keycode::toKeySequence(keycode);
    if (keys.isEmpty())
        return;
    const QKeyCombination combination = keys[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    // The key goes straight to the base class, so the selection has moved by the time this
    // returns.
    QTreeView::keyPressEvent(&press);
}

bool UltraTreeView::RightClicked() const {
    const bool right = rightClicked_;
    // Reading clears the flag, so one right click brings up the menu once.
    rightClicked_ = false;
    return right;
}

bool UltraTreeView::onBranch(const QPoint& at) const {
    const QModelIndex index = indexAt(at);
    if (!index.isValid())
        return false;
    // The box sits in the indentation step of the node's own depth: with two ancestors, an
    // indentation of 20 and the column starting at 0, x from 40 to 59 hits it. The section
    // position takes sideways scrolling into account.
    int depth = 0;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        ++depth;
    const int left = header()->sectionViewportPosition(0);
    return at.x() >= left + depth * indentation() && at.x() < left + (depth + 1) * indentation();
}

void UltraTreeView::mousePressEvent(QMouseEvent* event) {
    // Set before the base class handles the press, because that may change the row and post the
    // NewSelection that asks for this flag.
    rightClicked_ = event->button() == Qt::RightButton;
    const int before = SelectedRow();
    QTreeView::mousePressEvent(event);
    // A right click on the row already selected still asks for the pop-up menu.
    if (rightClicked_ && SelectedRow() == before && before > 0)
        post(ui::event::NewSelection, 0);
}

void UltraTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Tested before the base class sees the click, while the rows are still where the user
    // clicked. TakeAlert reads the answer when the posted key arrives.
    onExpandBox_ = onBranch(event->position().toPoint());
    QTreeView::mouseDoubleClickEvent(event);
    post(ui::event::AlertKey, treekey::DoubleClickKey);
}

void UltraTreeView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    // The bar is centred over the rows: with a height of 200 its top is at 90 and it ends at 110.
    // The fixed height below overrides the one from this rectangle.
    progress_->setGeometry(viewport()->geometry().adjusted(8, viewport()->height() / 2 - 10, -8, 0));
    progress_->setFixedHeight(20);
}

void UltraTreeView::WaitCursor(bool on) {
    // Qt stacks override cursors, so a call with true needs a matching call with false.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void UltraTreeView::ShowProgress(bool on) {
    // Reset on showing and hiding alike, so a new run does not start with the old value.
    progress_->setValue(0);
    progress_->setVisible(on);
}

void UltraTreeView::SetProgress(int percent) {
    progress_->setValue(percent);
}

void UltraTreeView::Yield() {
    // Painting and timers go on, while keys and clicks wait in the queue, so the user cannot start
    // a command in the middle of the work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void UltraTreeView::Message(std::string_view text) {
    ui::dialogs().message(text, "");
}

void UltraTreeView::Halt(std::string_view text) {
    ui::dialogs().message(text, "");
    // Does not return. Static objects are destroyed, but locals of the calling functions are not.
    std::exit(EXIT_FAILURE);
}

void UltraTreeView::Enable(QObject* control, bool enabled) {
    // A null control or an object that is not a widget is passed over.
    if (auto* widget = qobject_cast<QWidget*>(control))
        widget->setEnabled(enabled);
}

} // namespace treelist
