#pragma once
// The browse: the rows of one file that a list shows, read a page at a time from a view by key, so a list of a
// million rows opens and moves as fast as one of a thousand. Nothing counts or reads the whole file: the page is
// the rows the list shows, read after or before the rows at its edges (to the end by reading backwards from the
// end), and the list's thumb stands where the highlighted row's value lies between the first and the last row's
// (the step), so dragging it goes to the value at that place.
//
// A browse has sort orders (a key, or an order of fields such as "-SCH:Date,UPPER(SCH:Description)"), chosen by
// the window (ResetSort) or by a tab or drop list. Each order may limit its rows to a range of its leading
// components (values taken from bound names when the list is read) and to spans of the next one (read by seeking
// from span to span), filter them by named expressions (all must hold; a filter set again under its name replaces
// the old one), and locate rows from what the user types: a step locator goes to the first row at or after the
// character typed, an incremental one to the text typed so far, an entry locator to the text of its entry control
// when that is accepted. The insert, change, delete and select controls call the window's update procedure with
// the request protocol and show the list again afterwards, keeping the highlighted row (or the new one, or the one
// after the deleted one).
//
// Setting up: Init, SetFormat (the list's columns), AddField for every row field in order, then the orders with
// their locators, ranges, filters and reset fields (each applies to the order added last), the controls. The list
// is first read when the window opens. The browse takes the window's events as a window component.
//
// No Qt here: the list and the window are reached through BrowseHost, controls only by identity.

#include "runtime/Expression.h"
#include "runtime/ExpressionBindings.h"
#include "runtime/OrderExpression.h"
#include "runtime/SqliteFile.h"
#include "runtime/View.h"
#include "ui/BrowseHost.h"
#include "ui/ListFormat.h"
#include "ui/ListRow.h"
#include "ui/TreeMenu.h"
#include "ui/WindowComponent.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QObject;

namespace ui {

// How the thumb maps to an order's values: by the value of its first free component (numbers or text), or by a
// list of values the window gives.
enum class StepKind { Long, String, Custom };
enum class LocatorKind { None, Step, Entry, Incremental };

class BrowseClass : public WindowComponent {
public:
    struct Row {
        runtime::View::Row source; // where the row is and its record as read
        ListRow queue;             // what the list shows
    };

    BrowseClass();
    ~BrowseClass() override;
    BrowseClass(const BrowseClass&) = delete;
    BrowseClass& operator=(const BrowseClass&) = delete;

    // The file shown, the list (and window) that show it, the list control's identity, and the names filters and
    // row fields may use besides the file's own fields and memos (bound under their full names, "SCH:Date").
    void Init(runtime::SqliteFile& file, BrowseHost& host, QObject* list,
              const runtime::ExpressionBindings* outer = nullptr);
    runtime::SqliteFile& File() const { return *file_; }
    runtime::View& View() const { return *view_; }
    // The browse's names: the window binds its own variables here too.
    runtime::ExpressionBindings& Bindings() { return *bindings_; }
    // The clock of TODAY() and CLOCK() in the filters set from now on (the system's when none is given).
    void SetClock(const runtime::Clock* clock) { clock_ = clock; }

    // The list's columns: which row fields are values and which are their colours and icons.
    void SetFormat(ListFormat format);
    const ListFormat& Format() const { return format_; }
    // The next row field takes its value from a bound name; answers its field number (0 when the name is unbound).
    int AddField(std::string_view name);

    // Sort orders, numbered from 1; each new one becomes the current order.
    int AddSortOrder(int key, StepKind step = StepKind::Long);
    // An order of the file's fields; 0 (and the error, with its position) when it is not one.
    int AddSortOrder(std::string_view order, runtime::ExpressionError& error, StepKind step = StepKind::Long);
    // Adds components to the current order (which from then on is an order of fields).
    bool AppendOrder(std::string_view order, runtime::ExpressionError& error);
    // The values a custom step stands at, in the order's direction.
    void AddStepValues(std::vector<ListValue> values);
    // A locator on the current order's first component after its range; an entry locator needs its entry, an
    // incremental one shows what was typed in its control when given. Numbers are read with the picture (the
    // picture of the column showing the field when empty).
    bool AddLocator(LocatorKind kind, QObject* control = nullptr, std::string picture = {});
    // Limits the current order to rows whose next leading component equals the bound source's value.
    bool AddRange(std::string_view field, std::string_view source);
    // Limits the current order to rows whose next leading component lies between the two bound sources' values
    // (both included); it is the order's last range.
    bool AddRange(std::string_view field, std::string_view from, std::string_view to);
    // Sets (or, with an empty expression, removes) the named filter of the current order, or of the order given.
    runtime::ExpressionError SetFilter(std::string_view expression, std::string_view name = {});
    runtime::ExpressionError SetFilter(int order, std::string_view expression, std::string_view name);
    // Narrows the order given to rows whose component after its equal ranges lies in one of the spans, read by
    // seeking from span to span (none: every value); shown on the next read, as a filter is.
    void SetSpans(int order, runtime::View::Spans spans);
    // A bound name whose change shows the list again (checked on Reset and after other controls' events).
    bool AddResetField(std::string_view name);

    int Orders() const { return int(orders_.size()); }
    int CurrentSort() const { return currentSort_; }
    // Makes an order current; true when it was not. The list follows on the next Reset.
    bool SetSort(int order);
    // A tab sheet or drop list that chooses the order: choice i gives orders[i] (order i + 1 when none are given).
    void SetOrderControl(QObject* control, std::vector<int> orders = {});

    // The update procedure (its number for the window's Run) and the controls that call it.
    void SetAskProcedure(int number) { askProcedure_ = number; }
    void SetUpdateControls(QObject* insert, QObject* change, QObject* remove);
    // A control of the window's own that acts on the highlighted row: enabled, as the change and delete controls
    // are, only while the list holds rows.
    void AddRowControl(QObject* control) { rowControls_.push_back(control); }
    // A pick list: the select control, Enter or a double click choose the highlighted record.
    void SetSelectControl(QObject* select) { selectControl_ = select; }
    QObject* SelectControl() const { return selectControl_; }
    QObject* ChangeControl() const { return changeControl_; }
    void SetSelecting(bool selecting) { selecting_ = selecting; }
    bool Selecting() const { return selecting_; }
    // Calls the update procedure with the request and shows the list again; answers the response.
    int Ask(int request);

    // Shows the list again keeping the highlighted row at its place (or the row that took its place).
    void ResetFromFile();
    // A list of arrivals, newest first: while it shows its first rows, ResetFromFile keeps showing them, rows added
    // meanwhile coming in above the highlighted one.
    void KeepFirstRowsInView() { keepFirstRows_ = true; }
    // Shows the list again from its first row: what it shows changed, so the old place means nothing.
    void ResetToFirst();
    // Shows the list with the record in the file's buffer highlighted: the row the file last read or wrote while
    // the buffer still holds it, else the first row at or after the buffer's values. Before the window opens, the
    // list will open there rather than at its first row.
    void ResetFromBuffer();
    void ScrollTop();
    void ScrollBottom();
    void ScrollUp();
    void ScrollDown();
    void PageUp();
    void PageDown();
    // Goes to where the thumb stands (0 top, 100 bottom).
    void SetThumb(int position);
    // Goes to the first row at or after the value of the locator's field (the last row when none is).
    bool Locate(std::string_view text);
    // A character typed in the list (8 for Backspace) for the step or incremental locator.
    void TakeLocatorKey(int character);
    const std::string& LocatorText() const { return shadow_; }

    const std::vector<Row>& Page() const { return page_; }
    int Current() const { return current_; }
    // Rows the list holds now (0: the list is empty).
    std::size_t Records() const { return page_.size(); }
    int Thumb() const { return thumb_; }
    // Reads the highlighted row's record into the file's buffer as the file holds it now.
    runtime::ErrorCode UpdateViewRecord();
    // Rows read from the view since Init, for checks that the list reads no more than it shows.
    std::uint64_t RowsRead() const { return rowsRead_; }
    // Every row of the list's order, range and filters from the first, each made as the list makes its rows, for
    // work over the whole list (printing, export, graphs). The reading keeps its own place, so the list may be read
    // again meanwhile; take answers false to stop. Answers why it ended: RecordNotAvailable after the last row,
    // NoError when take stopped it, another code when a read failed (told as a failed list read is).
    runtime::ErrorCode ReadAll(const std::function<bool(const ListRow&)>& take);
    // The current order ("-SCH:Date,UPPER(SCH:Name)"; a key by its components) and its filters joined by " AND ".
    std::string OrderText() const;
    std::string FilterText() const;

    Level TakeEvent(int event, QObject* control, int keycode) override;
    void Reset(bool force) override;

    // The browse's own items of the list's pop-up menu (none here), and what choosing one does: false for an item
    // that is not the browse's.
    virtual std::vector<MenuItem> PopupItems() const { return {}; }
    virtual bool TakePopupItem(const std::string&) { return false; }

protected:
    // Chooses the order before the list is shown again; true when it changed. The base follows the order control.
    virtual bool ResetSort(bool force);
    // Sets the filters before the list is read afresh (the windows that build filters from their controls).
    virtual void ApplyFilter() {}
    // Whether the record in the buffer is shown, after the filters passed it.
    virtual bool ValidateRecord() { return true; }
    // Fills a row from the record in the buffer; the base copies the row fields from their names.
    virtual void SetQueueRecord(ListRow& row);
    // Shows the state of the window's controls after the list was shown: the base enables the change, delete and
    // select controls while the list holds rows.
    virtual void UpdateWindow();
    BrowseHost* Host() const { return host_; }
    QObject* ListControl() const { return list_; }

private:
    struct Filter {
        std::string text;
        runtime::Expression expression;
    };
    struct Range {
        std::size_t part;
        runtime::ExpressionBindings::Binding source;
        std::optional<runtime::ExpressionBindings::Binding> upTo; // a span from source to upTo
    };
    struct ResetField {
        runtime::ExpressionBindings::Binding binding;
        ListValue last;
    };
    struct SortOrder {
        int key = runtime::FileOrder;
        bool byFields = false;
        std::vector<runtime::OrderPart> parts;
        StepKind step = StepKind::Long;
        std::vector<ListValue> steps;
        LocatorKind locator = LocatorKind::None;
        QObject* locatorControl = nullptr;
        std::string locatorPicture;
        std::vector<Range> ranges;
        std::map<std::string, Filter> filters; // applied in name order
        runtime::View::Spans spans;
        std::vector<ResetField> resetFields;
    };
    struct Start {
        std::vector<unsigned char> image;
        std::int64_t row;
    };
    struct Field {
        int number;
        runtime::ExpressionBindings::Binding binding;
    };
    // Where the thumb's scale starts and ends: the step values of the first and last rows.
    struct Bounds {
        bool known = false;
        ListValue low, high;
    };

    SortOrder* order();
    const SortOrder* order() const;
    std::size_t pageRows() const;
    bool bindOrder(const runtime::OrderExpression& compiled, std::vector<runtime::OrderPart>& parts,
                   runtime::ExpressionError& error) const;
    // Points the view at the current order with its range, the filters compiled and the reset fields noted.
    void configure();
    void rebuildBlankRow();
    bool accepts();
    std::vector<runtime::View::Row> checked(std::vector<runtime::View::Row> rows);
    Row makeRow(runtime::View::Row source);
    std::vector<Row> makeRows(std::vector<runtime::View::Row> sources);
    std::vector<runtime::View::Row> fromRow(const std::vector<unsigned char>& image, std::int64_t row,
                                            std::size_t count);
    // Shows the page with the first of these rows at the line (fewer rows before it near the start, the last page
    // when there are none).
    void place(std::vector<runtime::View::Row> after, int line);
    void show(bool rowsChanged);
    void setShadow(std::string text);
    void select();
    void loadHighlighted();
    void reorder();
    bool resetFieldsChanged();
    void firstLoad();

    // The thumb.
    std::optional<std::size_t> stepPart() const;
    ListValue stepValue(const runtime::View::Row& row) const;
    const Bounds& bounds();
    int thumbOf(const Row& row);
    ListValue valueAt(int position);
    void locateImage(std::vector<unsigned char>& image, std::size_t part);
    bool locateValue(const ListValue& value);

    runtime::SqliteFile* file_ = nullptr;
    BrowseHost* host_ = nullptr;
    QObject* list_ = nullptr;
    std::unique_ptr<runtime::ExpressionBindings> bindings_;
    std::unique_ptr<runtime::View> view_;
    const runtime::Clock* clock_ = nullptr;
    ListFormat format_;
    std::vector<Field> fields_;
    int nextField_ = 1;
    ListRow blankRow_;
    std::vector<SortOrder> orders_;
    int currentSort_ = 0;
    QObject* orderControl_ = nullptr;
    std::vector<int> controlOrders_;
    int askProcedure_ = 0;
    QObject* insertControl_ = nullptr;
    QObject* changeControl_ = nullptr;
    QObject* deleteControl_ = nullptr;
    QObject* selectControl_ = nullptr;
    std::vector<QObject*> rowControls_;
    bool selecting_ = false;
    bool opened_ = false;
    std::optional<Start> start_; // where the list opens, when not at its first row

    std::vector<Row> page_;
    int current_ = -1;
    int thumb_ = 0;
    std::string shadow_; // what the incremental locator has been typed so far
    Bounds bounds_;
    std::vector<ListValue> range_; // the range values the page was read with
    bool rangeMoved_ = false;
    std::size_t lastPageRows_ = 0;
    bool keepFirstRows_ = false;
    bool pageAtFirst_ = false; // the page shows from the first row of the order (known with keepFirstRows_)
    std::string filterProblem_;
    bool failed_ = false; // a read failed since the list was last set up
    std::uint64_t rowsRead_ = 0;
    std::string scratch_;
};

} // namespace ui
