#pragma once
// The list box of a window: a table whose columns the list format string describes (the Designer form gives it in
// the list's "format" property), showing the page of rows its browse holds. The list never holds more rows than it
// shows; its moves (arrows, pages, Home and End, the wheel, a thumb dragged, characters typed for the locator)
// go to the window as events that the browse takes, and its thumb (a scroll bar beside the table) stands where the
// browse puts it rather than where a row count would. A full page fills the list to its foot, so no empty strip
// looks like the end of the list; the thumb is usable only while there are more rows than the list shows.

#include "ui/BrowseHost.h"
#include "ui/ListFormat.h"

#include <QIcon>
#include <QPointer>
#include <QTableView>

#include <string>

class QScrollBar;

namespace ui {

class BrowseClass;
class ListDelegate;
class ListModel;
class WindowManager;

class ListView : public QTableView, public BrowseHost {
    Q_OBJECT

public:
    // The name of the Designer property that holds the list format string.
    static constexpr char FormatProperty[] = "format";

    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    // Joins the list to its window and browse: reads the format, gives the browse its columns and the window the
    // browse as a component. False (with the reason) when the format does not read.
    bool Attach(WindowManager& window, BrowseClass& browse, ListFormatError* error = nullptr);
    // The window the list is joined to (none before Attach).
    WindowManager* Window() const { return window_; }
    // Shows the columns of another format (the browse's row fields stay as they are).
    bool SetFormat(std::string_view format, ListFormatError* error = nullptr);
    // Shows another layout of the same row fields (columns moved, hidden, resized or justified): the browse keeps
    // the fields numbered as the declared format has them, so a hidden column's colour fields stay in the row.
    void ShowLayout(const ListFormat& layout);
    const ListFormat& Format() const;
    // A mark drawn in a column's header (from 0; -1 for none) and not kept in its header text: a token before the
    // text, or the text underlined.
    void SetHeaderMark(int column, std::string_view token, bool underline);
    // Pixels in a dialog unit across, in the list's font: a quarter of its letters' average width.
    double UnitWidth() const;
    // The room a cell takes around its text (the style's margins and the grid line), in pixels.
    int CellPadding() const;
    // A column's width in pixels for its width in dialog units, which is its text's room; and back.
    int SectionWidth(int units) const;
    int SectionUnits(int pixels) const;
    // The icon shown for an icon field's value.
    void SetIcon(int index, const QIcon& icon);
    QScrollBar* Thumb() const { return thumb_; }

    int VisibleRows() const override;
    int CurrentRow() const override;
    int ThumbPosition() const override;
    void ShowRows() override;
    void ShowCurrent(int row) override;
    void ShowThumb(int position) override;
    int Choice(QObject* control) const override;
    std::string Text(QObject* control) const override;
    void SetText(QObject* control, std::string_view text) override;
    void Enable(QObject* control, bool enabled) override;
    int Ask(int procedure, int request) override;
    void Selected() override;
    void Problem(std::string_view text) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A list on a tab not yet shown has no height: its browse reads its page again once it has.
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void updateGeometries() override;

private:
    void post(int event, int keycode = 0);
    void applyColumns();
    void placeThumb();
    void fitRows();

    ListModel* model_;
    ListDelegate* delegate_;
    QScrollBar* thumb_;
    QPointer<QWidget> frame_;
    WindowManager* window_ = nullptr;
    BrowseClass* browse_ = nullptr;
};

} // namespace ui
