#include "lists/XploreClass.h"

#include "lists/XploreEvents.h"
#include "runtime/FixedText.h"
#include "ui/Dialogs.h"
#include "ui/ListView.h"
#include "ui/QtPopupMenu.h"
#include "ui/WindowManager.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalBlocker>

#include <cmath>

namespace lists {

namespace {
constexpr int KeySequence = 2;
constexpr int FileSequence = 3;
constexpr char Ascending[] = "(Ascending)";
constexpr char Descending[] = "(Descending)";
constexpr char KeySequenceTitle[] = "key sequence";
constexpr char KeySequenceAlone[] = "Key Sequence";

struct Justification {
    int event;
    bool header;
    char letter;
};
constexpr Justification Justifications[] = {
    {event::HeaderJustifyLeft, true, 'L'},   {event::HeaderJustifyRight, true, 'R'},
    {event::HeaderJustifyCentre, true, 'C'}, {event::HeaderJustifyDecimal, true, 'D'},
    {event::DataJustifyLeft, false, 'L'},    {event::DataJustifyRight, false, 'R'},
    {event::DataJustifyCentre, false, 'C'},  {event::DataJustifyDecimal, false, 'D'}};
} // namespace

SortMark SortMarkNamed(std::string_view name) {
    if (name == "Underline")
        return SortMark::Underline;
    if (name == ">Header")
        return SortMark::Header;
    if (name == "Text Bar")
        return SortMark::TextBar;
    return SortMark::None;
}

XploreClass::XploreClass() = default;

XploreClass::~XploreClass() {
    for (const QMetaObject::Connection& connection : connections_)
        QObject::disconnect(connection);
}

void XploreClass::Init(ui::WindowManager& window, ui::BrowseClass& browse, ui::ListView& list, SortMark mark,
                       const XploreOptions& options) {
    window_ = &window;
    browse_ = &browse;
    list_ = &list;
    mark_ = mark;
    options_ = options;
    sort_.Init(browse, columns_, options.upper);
    if (!menu_) {
        ownMenu_ = std::make_unique<ui::QtPopupMenu>();
        menu_ = ownMenu_.get();
    }
    window.AddItem(*this);
}

int XploreClass::AddField(XploreField field) {
    const int number = browse_->AddField(field.field);
    if (number == 0)
        return 0;
    XploreColumn column;
    column.field = std::move(field.field);
    column.description = std::move(field.description);
    column.number = number;
    column.sortable = field.sortable;
    column.totals = field.totals;
    column.graph = field.graph;
    column.look = std::move(field.look);
    if (const ui::ListColumn* shown = list_->Format().columnOf(number)) {
        column.look = *shown;
        column.declared = true;
    }
    locators_[number] = field.locator;
    columns_.Add(std::move(column));
    return number;
}

bool XploreClass::AddSortComponents(std::string_view field, std::vector<SortComponent> components) {
    for (const XploreColumn& column : columns_.Fields())
        if (runtime::equalNoCase(column.field, field)) {
            sort_.AddComponents(column.number, std::move(components));
            return true;
        }
    return false;
}

void XploreClass::AddToEverySort(std::vector<SortComponent> components, bool applyAll) {
    sort_.AddToEverySort(std::move(components), applyAll);
}

bool XploreClass::AddAllColumnSortOrders() {
    if (!columns_.ReadFormat(list_->Format()))
        return false;
    const bool added = sort_.AddAllColumnSortOrders(
        [this](const XploreColumn& column, const std::string& expression, bool descending) {
            return AddColumnSortOrder(column, expression, descending);
        });
    connectHeader();
    showMark();
    return added;
}

int XploreClass::AddColumnSortOrder(const XploreColumn& column, const std::string& expression, bool) {
    return XploreSort::AddFieldOrder(*browse_, column, expression, locators_[column.number]);
}

void XploreClass::connectHeader() {
    QHeaderView* header = list_->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSectionsMovable(options_.mask & option::MoveColumns);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // A double click on a column's edge fits the column to its values as this list measures them.
    QObject::disconnect(header, &QHeaderView::sectionHandleDoubleClicked, list_, nullptr);
    connections_.push_back(QObject::connect(header, &QHeaderView::sectionClicked, list_,
                                            [this](int section) { post(event::LeftButtonUp, section + 1); }));
    connections_.push_back(
        QObject::connect(header, &QHeaderView::customContextMenuRequested, list_, [this, header](const QPoint& at) {
            const int section = header->logicalIndexAt(at);
            if (section >= 0)
                post(event::RightButtonUp, section + 1);
        }));
    connections_.push_back(
        QObject::connect(header, &QHeaderView::sectionMoved, list_, [this, header](int, int from, int to) {
            // The columns' order is ours: Qt's move is taken back and the column moves one place that way.
            {
                const QSignalBlocker quiet(header);
                header->moveSection(to, from);
            }
            post(to < from ? event::MoveColumnLeft : event::MoveColumnRight, from + 1);
        }));
    connections_.push_back(
        QObject::connect(header, &QHeaderView::sectionResized, list_, [this, header](int section, int, int size) {
            // The last column stretches to the list's edge: its own width stays as set.
            if (laying_ || section + 1 >= header->count())
                return;
            const double unit = list_->UnitWidth();
            const XploreColumn* column = columns_.At(section + 1);
            if (column && unit > 0 && std::lround(column->look.width * unit) != size)
                columns_.SetWidth(section + 1, int(std::lround(size / unit)));
        }));
    connections_.push_back(QObject::connect(header, &QHeaderView::sectionHandleDoubleClicked, list_,
                                            [this](int section) { bestFit(section + 1); }));
}

void XploreClass::post(int event, int column) {
    window_->Post(event, list_, column);
}

std::string XploreClass::FormatText() const {
    return columns_.Format().text();
}

bool XploreClass::SetFormatText(std::string_view text) {
    ui::ListFormatError error;
    const std::optional<ui::ListFormat> format = ui::ListFormat::parse(text, error);
    if (!format || !columns_.ReadFormat(*format))
        return false;
    showLayout();
    return true;
}

void XploreClass::ClearSort(bool fileSequence) {
    sort_.ClearSort(fileSequence);
    showMark();
    sort_.Apply();
}

void XploreClass::RestoreSort(int number, bool descending) {
    sort_.RestoreSort(number, descending);
    showMark();
    sort_.Apply();
}

void XploreClass::SetTitleText(std::string text) {
    titleText_ = std::move(text);
    showMark();
}

ui::Level XploreClass::TakeEvent(int event, QObject* control, int keycode) {
    if (control == list_ && event::IsListEvent(event))
        HandleMyEvents(event, keycode > 0 ? keycode : currentColumn_);
    return ui::Level::Benign;
}

void XploreClass::HandleMyEvents(int event, int column) {
    if (column >= 1 && column <= columns_.Shown())
        currentColumn_ = column;
    switch (event) {
    case event::LeftButtonUp:
        return leftButtonUp(column);
    case event::RightButtonUp:
        return rightButtonUp(column);
    case event::SortOn:
        if (const XploreColumn* shown = columns_.At(column); shown && sort_.ShowNewSort(shown->number)) {
            showMark();
            post(event::NewOrder, column);
        }
        return;
    case event::NewOrder: {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        sort_.Apply();
        QApplication::restoreOverrideCursor();
        return;
    }
    case event::MoveColumnLeft:
    case event::MoveColumnRight:
        if (options_.mask & option::MoveColumns)
            moveColumn(column, event == event::MoveColumnRight);
        return;
    case event::HideColumn:
        if (columns_.Hide(column))
            showLayout();
        return;
    case event::BestFitAll:
        for (int position = 1; position <= columns_.Shown(); ++position)
            bestFit(position);
        return;
    default:
        break;
    }
    for (const Justification& j : Justifications)
        if (j.event == event)
            if (const XploreColumn* shown = columns_.At(column)) {
                const int indent = j.header ? shown->look.headerIndent : shown->look.indent;
                if (columns_.Justify(column, j.header, j.letter, indent))
                    showLayout();
            }
}

void XploreClass::leftButtonUp(int column) {
    const XploreColumn* shown = columns_.At(column);
    if (!shown)
        return;
    if (sort_.ShowNewSort(shown->number)) {
        showMark();
        post(event::NewOrder, column);
        return;
    }
    ui::dialogs().message(std::string(ReOrderText) + std::string(runtime::clip(shown->look.header)) + "(" +
                              std::string(runtime::clip(shown->field)) + ")",
                          ReOrderTitle, ui::Icon::Information, ui::button::Ok);
}

void XploreClass::rightButtonUp(int column) {
    if (!columns_.At(column))
        return;
    const int choice = menu_->Popup(HeaderMenu);
    if (choice == KeySequence || choice == FileSequence)
        ClearSort(choice == FileSequence);
}

void XploreClass::moveColumn(int column, bool right) {
    if (!(right ? columns_.MoveRight(column) : columns_.MoveLeft(column))) {
        QApplication::beep();
        return;
    }
    currentColumn_ = right ? column + 1 : column - 1;
    showLayout();
}

void XploreClass::bestFit(int column) {
    const XploreColumn* shown = columns_.At(column);
    if (!shown)
        return;
    // The rows the list holds now, through the column's picture, in the list's font.
    const QFontMetrics metrics = list_->fontMetrics();
    int widest = 0;
    for (const ui::BrowseClass::Row& row : browse_->Page())
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(row.queue.show(shown->look))));
    const double unit = list_->UnitWidth();
    if (unit > 0 && columns_.BestFit(column, int(std::ceil(widest / unit))))
        showLayout();
}

void XploreClass::showLayout() {
    laying_ = true;
    list_->ShowLayout(columns_.Format());
    laying_ = false;
    showMark();
}

void XploreClass::showMark() {
    const HeaderSort& state = sort_.State();
    const int position = state.Active() ? columns_.PositionOf(state.Number()) : 0;
    switch (mark_) {
    case SortMark::Header:
        list_->SetHeaderMark(position - 1, state.Descending() ? DescToken : AscToken, false);
        break;
    case SortMark::Underline:
        list_->SetHeaderMark(position - 1, {}, true);
        break;
    case SortMark::TextBar: {
        // The title is the window's own until a column is first sorted.
        QWidget* window = window_->Window();
        titled_ = titled_ || state.Active();
        if (!window || !titled_)
            break;
        const std::size_t quote = titleText_.find('"');
        const std::string before = titleText_.substr(0, quote);
        const std::string after =
            quote == std::string::npos || quote + 2 > titleText_.size() ? std::string() : titleText_.substr(quote + 2);
        std::string title;
        if (const XploreColumn* sorted = state.Active() ? columns_.Find(state.Number()) : nullptr) {
            const std::string header(runtime::clip(sorted->look.header));
            title = titleText_.empty() ? header : before + header + after;
            title += state.Descending() ? Descending : Ascending;
        } else {
            title = titleText_.empty() ? KeySequenceAlone : before + KeySequenceTitle + after;
        }
        window->setWindowTitle(QString::fromStdString(title));
        break;
    }
    case SortMark::None:
        break;
    }
}

} // namespace lists
