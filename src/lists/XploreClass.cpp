/*
 * Adds sorting, filtering, column layout, a pop-up menu and saved settings to a browse list. The
 * window calls Init, then AddField for each field, then AddAllColumnSortOrders, which connects the
 * header and restores the saved layout. Header and mouse signals are posted to the window as
 * events and come back through TakeEvent to HandleMyEvents, which picks the action. Columns are
 * addressed by position, from 1, in events and by field number in the sort and locators; columns_
 * translates between them. Kill saves the layout at the end.
 */
#include "lists/XploreClass.h"

#include "lists/XploreAttributes.h"
#include "lists/XploreColours.h"
#include "lists/XploreEvents.h"
#include "runtime/FixedText.h"
#include "ui/Dialogs.h"
#include "ui/ListModel.h"
#include "ui/ListView.h"
#include "ui/QtPopupMenu.h"
#include "ui/QtTreeMenu.h"
#include "ui/WindowManager.h"
#include "ui/WindowPositionIni.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>

#include <cmath>

namespace lists {

namespace {
// The header menu's answers that rightButtonUp acts on; other answers are ignored.
constexpr int KeySequence = 2;
constexpr int FileSequence = 3;
constexpr char Ascending[] = "(Ascending)";
constexpr char Descending[] = "(Descending)";
constexpr char KeySequenceTitle[] = "key sequence";
constexpr char KeySequenceAlone[] = "Key Sequence";
constexpr char ControlMark[] = "?";
constexpr int UnitsAcross = 4; // a dialog unit is a quarter of the average character width
constexpr int UnitsDown = 8;   // and an eighth of the character height
constexpr char Attribute[] = "Attribute";

// Packs red into the lowest byte and blue into the third: pure red gives 255, pure blue 255 *
// 65536 = 16711680.
int bgr(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

} // namespace

// The name must match exactly, letter case included; any other text means no mark.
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

// The connected functions hold this object's pointer and the list may outlive it, so they are cut
// off here.
XploreClass::~XploreClass() {
    for (const QMetaObject::Connection& connection : connections_)
        QObject::disconnect(connection);
}

// Stores pointers to the window, browse and list, which must therefore outlive their use here. A
// menu that is already set is kept; otherwise one is created and owned.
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
    // Alerted keys arrive in TakeEvent as AlertKey events with the key as keycode.
    for (int key : {BestFitKey, ResetKey, PopupKey})
        window.Alert(key);
}

// The browse gives out the field number that ties column, locator and sort together. A number of 0
// means the browse did not take the field, and nothing is kept of it.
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
    // Where the list's own format already shows the field, that look replaces the one passed in.
    if (const ui::ListColumn* shown = list_->Format().columnOf(number)) {
        column.look = *shown;
        column.declared = true;
    }
    locators_[number] = field.locator;
    columns_.Add(std::move(column));
    return number;
}

// Finds the column by field name without regard to case, so the field has to be added first; false
// means no such field.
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

// Runs once all fields are added. It answers false without connecting or restoring anything when
// the columns cannot take the list's format.
bool XploreClass::AddAllColumnSortOrders() {
    if (!columns_.ReadFormat(list_->Format()))
        return false;
    const bool added = sort_.AddAllColumnSortOrders(
        [this](const XploreColumn& column, const std::string& expression, bool descending) {
            return AddColumnSortOrder(column, expression, descending);
        });
    connectHeader();
    // The declared format and look are noted before GetBBSize puts the saved layout over them;
    // ResetToDefault returns to these copies, and PutIniX saves the declared format beside the
    // current one.
    declared_ = columns_.Format();
    declaredLook_ = Look();
    popup_.Build(options_, ownItems());
    GetBBSize();
    showMark();
    return added;
}

int XploreClass::AddColumnSortOrder(const XploreColumn& column, const std::string& expression, bool) {
    return XploreSort::AddFieldOrder(*browse_, column, expression, locators_[column.number]);
}

// Header sections count from 0 and columns from 1, hence the + 1 in the functions below.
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
            // logicalIndexAt answers -1 where there is no section; such a click is dropped.
            const int section = header->logicalIndexAt(at);
            if (section >= 0)
                post(event::RightButtonUp, section + 1);
        }));
    connections_.push_back(
        QObject::connect(header, &QHeaderView::sectionMoved, list_, [this, header](int, int from, int to) {
            // The columns' order is ours: Qt's move is taken back and the column moves one place that way.
            {
                // Without the blocker, moving the section back would signal another move and post
                // a second event.
                const QSignalBlocker quiet(header);
                header->moveSection(to, from);
            }
            // However far the column was dragged, it moves one place: dragging the fourth to the
            // front gives from 3 and to 0, which posts MoveColumnLeft for column 4.
            post(to < from ? event::MoveColumnLeft : event::MoveColumnRight, from + 1);
        }));
    connections_.push_back(
        QObject::connect(header, &QHeaderView::sectionResized, list_, [this, header](int section, int, int size) {
            // The last column stretches to the list's edge: its own width stays as set.
            if (laying_ || section + 1 >= header->count())
                return;
            // A size that merely matches the stored width is not written back, which spares the
            // width a round trip through pixels.
            const XploreColumn* column = columns_.At(section + 1);
            if (column && list_->SectionWidth(column->look.width) != size)
                columns_.SetWidth(section + 1, list_->SectionUnits(size));
        }));
    // Has to come after the disconnect above: list_ is the receiver here too, so this connection
    // would be dropped with the others.
    connections_.push_back(QObject::connect(header, &QHeaderView::sectionHandleDoubleClicked, list_,
                                            [this](int section) { bestFit(section + 1); }));
    // A right click on the rows: the row under the mouse is current already, the column is the one clicked.
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right of the last column columnAt gives -1, so 0 is posted, and TakeEvent puts the current
    // column in its place.
    connections_.push_back(
        QObject::connect(list_, &QWidget::customContextMenuRequested, list_,
                         [this](const QPoint& at) { post(event::RightButtonDown, list_->columnAt(at.x()) + 1); }));
}

// The column goes along as the event's last argument, which TakeEvent receives as keycode.
void XploreClass::post(int event, int column) {
    window_->Post(event, list_, column);
}

std::string XploreClass::FormatText() const {
    return columns_.Format().text();
}

// Nothing is drawn when the text does not parse or the columns refuse the format; the caller
// learns it from the false result.
bool XploreClass::SetFormatText(std::string_view text) {
    ui::ListFormatError error;
    const std::optional<ui::ListFormat> format = ui::ListFormat::parse(text, error);
    if (!format || !columns_.ReadFormat(*format))
        return false;
    showLayout();
    return true;
}

// The mark is redrawn before the sort is applied, so the header shows the new state while the rows
// are still being read.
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

// Events of other controls are passed over, and the answer is Benign in each case. A list event
// without a column of its own works on the current one.
ui::Level XploreClass::TakeEvent(int event, QObject* control, int keycode) {
    if (control != list_)
        return ui::Level::Benign;
    if (event::IsListEvent(event))
        HandleMyEvents(event, keycode > 0 ? keycode : currentColumn_);
    else if (event == ui::event::AlertKey && keycode == BestFitKey)
        HandleMyEvents(event::BestFitAll, currentColumn_);
    else if (event == ui::event::AlertKey && keycode == ResetKey)
        HandleMyEvents(event::ResetToDefault, currentColumn_);
    else if (event == ui::event::AlertKey && keycode == PopupKey)
        InvokePopup();
    return ui::Level::Benign;
}

// Makes the event's column current if it is a shown one, then looks for the event in the switch
// and, failing that, in the tables of attribute codes. An event found in none of them does
// nothing.
void XploreClass::HandleMyEvents(int event, int column) {
    if (column >= 1 && column <= columns_.Shown())
        currentColumn_ = column;
    switch (event) {
    case event::LeftButtonUp:
        return leftButtonUp(column);
    case event::RightButtonUp:
        return rightButtonUp(column);
    case event::SortOn:
        // Sorting takes two events: this one shows the mark, and NewOrder, posted from here,
        // applies the order. A column that cannot be sorted ends the matter silently.
        if (const XploreColumn* shown = columns_.At(column); shown && sort_.ShowNewSort(shown->number)) {
            showMark();
            post(event::NewOrder, column);
        }
        return;
    case event::NewOrder: {
        // Qt stacks override cursors, so this call needs the matching restore below.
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
        // Each shown column is fitted by itself and redrawn only if its width changes.
        for (int position = 1; position <= columns_.Shown(); ++position)
            bestFit(position);
        return;
    case event::RightButtonDown:
        return rightButtonDown(column);
    case event::ResetToDefault:
        return ResetToDefault();
    case event::ListProperties:
        if (options_.mask & option::ListProperties)
            ProcReformat();
        return;
    case event::HeaderText:
        return EntryColAttribute("HDR", column);
    case event::ListFont:
        return ListFontDialog();
    case event::PrintPage:
    case event::PrintAll:
        return PrintBrowse(event == event::PrintAll);
    case event::ExportText:
        return ExportASCII();
    case event::ExportHtml:
        return ExportHTML();
    case event::Graph:
        return ShowBarGraph();
    case event::FilterEqual:
    case event::FilterLess:
    case event::FilterGreater:
    case event::FilterNotEqual:
        return filterOn(event, column);
    case event::CancelFilter:
        // The emptied query yields the expression that replaces the filter; the rows are read
        // again only if the browse took it.
        query_.Reset();
        if (SetFilters(event))
            browse_->ResetFromFile();
        return;
    default:
        break;
    }
    // The code tables are searched by event, and the code found there drives the same methods that
    // take codes directly.
    for (const SpinCode& spin : Spins)
        if (spin.event == event)
            return SpinColAttribute(spin.code, column);
    for (const Toggle& toggle : Toggles)
        if (toggle.event == event)
            return ModColAttribute(toggle.code, column);
    for (const Justification& j : Justifications)
        if (j.event == event)
            if (const XploreColumn* shown = columns_.At(column)) {
                // Justify sets indent and justification together, so the present indent is handed
                // back unchanged.
                const int indent = j.header ? shown->look.headerIndent : shown->look.indent;
                if (columns_.Justify(column, j.header, j.letter, indent))
                    showLayout();
            }
}

bool XploreClass::viewField(const XploreColumn& column) const {
    // Only a field of the browse's file filters: a value the window works out for each row is not there yet when
    // the filter looks at the record.
    const std::string prefix = std::string(browse_->File().declaration().prefix) + ":";
    // With prefix SCH the field SCH:Name passes, and so does sch:Name; the bare SCH: does not,
    // because the text must be longer than the prefix.
    return column.field.size() > prefix.size() && runtime::equalNoCase(column.field.substr(0, prefix.size()), prefix);
}

// Filters on the value in the current row of the clicked column. Without a shown column, a field
// of the file or a current row within the page, nothing happens.
void XploreClass::filterOn(int number, int column) {
    const XploreColumn* shown = columns_.At(column);
    const int row = browse_->Current();
    if (!shown || !viewField(*shown) || row < 0 || std::size_t(row) >= browse_->Page().size())
        return;
    const ui::ListValue& value = browse_->Page()[std::size_t(row)].queue.field(shown->number);
    // Kept so that a refused filter can be undone; by then some of the browse's orders may already
    // have taken the new expression.
    const XploreQuery before = query_;
    query_.SetLimit(shown->field, !value.isText, XploreQuery::LimitOf(number),
                    XploreQuery::LimitFor(number, value, options_.upper, filterEqual_));
    if (!SetFilters(number)) {
        // The list stays as it was rather than showing rows of a filter it did not take.
        query_ = before;
        SetFilters(number);
        QApplication::beep();
        return;
    }
    browse_->ResetFromFile();
}

// Puts the query's expression on the current sort order, or on every order when filters are
// shared. The test for a filter event is a range check, so it depends on the events from
// FilterEqual to CancelFilter being numbered in sequence.
bool XploreClass::SetFilters(int number) {
    const std::string expression = query_.Expression();
    const bool everyOrder = options_.filterShared && number >= event::FilterEqual && number <= event::CancelFilter;
    bool taken = true;
    // SetFilter stands before taken in the condition, so the remaining orders are still set after
    // one has failed. A result other than zero counts as a failure.
    for (int order = 1; order <= browse_->Orders(); ++order)
        if (everyOrder || order == browse_->CurrentSort())
            taken = !browse_->SetFilter(order, expression, FilterName) && taken;
    return taken;
}

// Works as SortOn does, except that a click on a column without a sort order is answered with a
// message naming its header and field.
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

// A move the columns refuse, as at either end, beeps and changes nothing.
void XploreClass::moveColumn(int column, bool right) {
    if (!(right ? columns_.MoveRight(column) : columns_.MoveLeft(column))) {
        QApplication::beep();
        return;
    }
    // The current column follows the one that moved, so repeated moves push the same column along.
    currentColumn_ = right ? column + 1 : column - 1;
    showLayout();
}

// Measures the values of the rows on the page, not the header text, and sets the width to the
// widest.
void XploreClass::bestFit(int column) {
    const XploreColumn* shown = columns_.At(column);
    if (!shown)
        return;
    // The rows the list holds now, through the column's picture, in the list's font.
    const QFontMetrics metrics = list_->fontMetrics();
    int widest = 0;
    for (const ui::BrowseClass::Row& row : browse_->Page())
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(row.queue.show(shown->look))));
    // Pixels become units rounded up so that the widest value is not cut: 101 pixels at 2 per unit
    // give 51. The test on unit also prevents a division by zero.
    const double unit = list_->UnitWidth();
    if (unit > 0 && columns_.BestFit(column, int(std::ceil(widest / unit))))
        showLayout();
}

void XploreClass::showLayout() {
    // Tells the sectionResized handler that the program is setting the widths; otherwise it would
    // store them as if the user had dragged the edges.
    laying_ = true;
    list_->ShowLayout(columns_.Format());
    laying_ = false;
    showMark();
}

// Draws the sort state in the style chosen at Init. With no active sort the position is 0, so the
// header styles are given section -1, which is no column.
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
        // The text may hold a pair of quotes where the header goes: Tasks by "" now, sorted on
        // Name, becomes Tasks by Name now(Ascending). Without quotes the header is put at the end.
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

std::string XploreClass::Section() const {
    return window_ ? window_->ProcedureName() : std::string();
}

// Together with Section(), this names the list's entry in the INI file, so renaming the window's
// procedure or the list loses the saved layout.
std::string XploreClass::Control() const {
    return ControlMark + list_->objectName().toStdString();
}

QWidget* XploreClass::listBox() const {
    // The list stands in a frame with its thumb: the frame is what the window places.
    QWidget* parent = list_->parentWidget();
    return parent && parent->objectName() == list_->objectName() + QStringLiteral("Frame") ? parent : list_;
}

// Measured in the window's font, so the frame's position does not depend on the list's own font.
// An average character of 8 pixels makes a unit of 2; the floor of 1.0 keeps the divisor usable.
double XploreClass::windowUnitWidth() const {
    const QWidget* window = window_ ? window_->Window() : nullptr;
    const QFontMetrics metrics = window ? window->fontMetrics() : list_->fontMetrics();
    return std::max(1.0, metrics.averageCharWidth() / double(UnitsAcross));
}

double XploreClass::unitHeight() const {
    const QWidget* window = window_ ? window_->Window() : nullptr;
    const QFontMetrics metrics = window ? window->fontMetrics() : list_->fontMetrics();
    return std::max(1.0, metrics.height() / double(UnitsDown));
}

// Worked out from the widgets at each call, so it includes what the user or Qt changed. Sizes are
// rounded to whole dialog units: with 2 pixels to a unit, a box 401 pixels high reads as 201.
ListLook XploreClass::Look() const {
    ListLook look;
    const QWidget* box = listBox();
    const double across = windowUnitWidth();
    const double down = unitHeight();
    look.x = int(std::lround(box->x() / across));
    look.y = int(std::lround(box->y() / down));
    look.width = int(std::lround(box->width() / across));
    look.height = int(std::lround(box->height() / down));
    look.lineHeight = int(std::lround(list_->verticalHeader()->defaultSectionSize() / down));
    look.hscroll = list_->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    look.vscroll = !list_->Thumb()->isHidden();
    const QFont font = list_->font();
    look.font = font.family().toStdString();
    look.point = font.pointSize();
    look.colour = bgr(list_->palette().color(QPalette::Text));
    look.style =
        FontStyle(font.weight() == QFont::Bold ? fontstyle::Bold : fontstyle::Regular, font.italic(), font.underline());
    return look;
}

void XploreClass::SetLook(const ListLook& look) {
    showLook(look);
}

// Applies a look to the widgets. An empty font name and sizes of 0 or less mean no change, so a
// partly filled look leaves those values as they are.
void XploreClass::showLook(const ListLook& look) {
    const double across = windowUnitWidth();
    const double down = unitHeight();
    QFont font = list_->font();
    if (!look.font.empty())
        font.setFamily(QString::fromStdString(look.font));
    if (look.point > 0)
        font.setPointSize(look.point);
    font.setWeight(FontWeight(look.style) >= fontstyle::Bold ? QFont::Bold : QFont::Normal);
    font.setItalic(FontItalic(look.style));
    font.setUnderline(FontUnderline(look.style));
    list_->setFont(font);
    QPalette palette = list_->palette();
    if (const QVariant colour = ui::ListModel::Colour(look.colour); colour.isValid())
        palette.setColor(QPalette::Text, colour.value<QColor>());
    list_->setPalette(palette);
    if (look.lineHeight > 0) {
        const int pixels = int(std::lround(look.lineHeight * down));
        // The minimum is lowered where needed and not raised, so it does not stand above the new
        // row height.
        list_->verticalHeader()->setMinimumSectionSize(std::min(pixels, list_->verticalHeader()->minimumSectionSize()));
        list_->verticalHeader()->setDefaultSectionSize(pixels);
    }
    list_->setHorizontalScrollBarPolicy(look.hscroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list_->Thumb()->setVisible(look.vscroll);
    // The frame is moved only for a list that may be placed, and not to a look without a real
    // width and height.
    if (options_.placeable && look.width > 0 && look.height > 0)
        listBox()->setGeometry(int(std::lround(look.x * across)), int(std::lround(look.y * down)),
                               int(std::lround(look.width * across)), int(std::lround(look.height * down)));
    // The widths in dialog units follow the font.
    showLayout();
}

// Restores the saved format first, then the look, then the sort.
void XploreClass::GetBBSize() {
    runtime::IniFile& ini = ui::WindowPositionIni::global().ini();
    const std::optional<XploreLayout> layout =
        XploreLayout::Read(ini, Section(), Control(), declared_.text(), declaredLook_, options_.placeable);
    // Set before the early return, so that a list with nothing saved yet still has its layout
    // written by Kill.
    restored_ = true;
    if (!layout)
        return;
    // A saved format that does not read, or shows fields this list no longer has, leaves the declared one.
    if (!layout->formats.empty() && !SetFormatText(layout->formats.front()))
        columns_.ReadFormat(declared_);
    if (!(layout->look == declaredLook_))
        showLook(layout->look);
    // The saved sort column is a position in the saved layout, so it is looked up after the format
    // is back in place. One that is no longer there or not sortable is ignored.
    if (const XploreColumn* sorted = columns_.At(layout->prevCol); sorted && sorted->sortable)
        RestoreSort(sorted->number, layout->descending);
}

void XploreClass::PutIniX() {
    XploreLayout layout;
    // The format comes from the columns, whose headers never hold the sort mark.
    layout.formats.push_back(FormatText());
    layout.declared = declared_.text();
    layout.look = Look();
    const HeaderSort& state = sort_.State();
    // Position 0 records that no sort is active, and the direction is then saved as ascending.
    layout.prevCol = state.Active() ? columns_.PositionOf(state.Number()) : 0;
    layout.descending = layout.prevCol != 0 && state.Descending();
    layout.Write(ui::WindowPositionIni::global().ini(), Section(), Control());
}

// Saves only after GetBBSize has run, so a list that was never fully set up does not overwrite its
// saved layout. Clearing the flag keeps a second call from saving again.
void XploreClass::Kill() {
    if (restored_)
        PutIniX();
    restored_ = false;
}

// The columns are put back before showLook, whose last step draws them. The sort is cleared only
// if there is one, which avoids applying the order again for nothing.
void XploreClass::ResetToDefault() {
    columns_.ReadFormat(declared_);
    showLook(declaredLook_);
    list_->horizontalScrollBar()->setValue(0);
    if (sort_.State().Active() || sort_.FileSequence())
        ClearSort();
    // The declared format may show fewer columns than the current one did.
    currentColumn_ = std::min(currentColumn_, columns_.Shown());
}

void XploreClass::rightButtonDown(int column) {
    // Passes -1, -1 in place of a point; the keyboard path in InvokePopup works out a real one.
    showPopup(column, -1, -1);
}

void XploreClass::InvokePopup() {
    // Takes the column of the current cell, or the last one used when no cell is current.
    const int column = list_->currentIndex().isValid() ? list_->currentIndex().column() + 1 : currentColumn_;
    if (column < 1 || column > columns_.Shown())
        return;
    QHeaderView* header = list_->horizontalHeader();
    const int section = column - 1;
    // Places the menu under the middle of the column at the list's lower edge: a section starting
    // at 100 and 60 wide gives x = 130.
    const QPoint below(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, list_->height());
    const QPoint at = list_->mapToGlobal(below);
    showPopup(column, at.x(), at.y());
}

// Builds the menu for the current column and row, shows it, and passes the choice on.
void XploreClass::showPopup(int column, int x, int y) {
    if (column >= 1 && column <= columns_.Shown())
        currentColumn_ = column;
    XploreMenu::State state;
    state.column = columns_.At(currentColumn_);
    // The value stays empty when there is no current row, or when its index lies outside the page.
    const int row = browse_->Current();
    if (state.column && row >= 0 && std::size_t(row) < browse_->Page().size())
        state.value = browse_->Page()[std::size_t(row)].queue.show(state.column->look);
    const ListLook look = Look();
    state.hscroll = look.hscroll;
    state.vscroll = look.vscroll;
    state.filterEqual = filterEqual_;
    state.filterable = state.column && viewField(*state.column);
    popup_.Build(options_, ownItems()); // the window's own items as they stand now
    popup_.Prepare(state);
    // A menu set beforehand is used as it is; otherwise one is created at the first pop-up and
    // kept for later ones.
    if (!popupMenu_) {
        ownPopupMenu_ = std::make_unique<ui::QtTreeMenu>();
        popupMenu_ = ownPopupMenu_.get();
    }
    const std::string chosen = popupMenu_->Show(popup_.Items(), x, y);
    if (chosen.empty())
        return;
    // The choice comes back as a name, so it is looked up again, and a disabled item is refused.
    const ui::MenuItem* item = popup_.Find(chosen);
    if (!item || !item->enabled)
        return;
    // An item with an event goes the way of a header click. One without is offered to the browse
    // first and reaches TakeOwnPopupItem only if the browse declines it.
    if (item->event != 0)
        post(item->event, currentColumn_);
    else if (!browse_->TakePopupItem(chosen))
        TakeOwnPopupItem(chosen);
}

// The window's items come before the browse's.
std::vector<ui::MenuItem> XploreClass::ownItems() {
    std::vector<ui::MenuItem> items = OwnPopupItems();
    std::vector<ui::MenuItem> browseItems = browse_->PopupItems();
    items.insert(items.end(), std::make_move_iterator(browseItems.begin()), std::make_move_iterator(browseItems.end()));
    return items;
}

// Printing, both exports and the graph each use an XploreOutput made for the one call, which reads
// this list through the reference it is given.
void XploreClass::PrintBrowse(bool all) {
    XploreOutput(*this).Print(all);
}

void XploreClass::ExportASCII() {
    XploreOutput(*this).Export(ExportKind::Text);
}

void XploreClass::ExportHTML() {
    XploreOutput(*this).Export(ExportKind::Html);
}

void XploreClass::ShowBarGraph() {
    XploreOutput(*this).Graph();
}

// Goes through the column's picture as the list does, so the graph works with values as shown
// rather than as stored.
std::string XploreClass::GetStringForGraph(const XploreColumn& column, const ui::ListRow& row) {
    return std::string(XploreExport::Value(row.show(column.look)));
}

std::int64_t XploreClass::GetRecordsInKey() {
    return browse_->View().Records();
}

std::string XploreClass::FilterText() {
    return browse_->FilterText();
}

} // namespace lists
