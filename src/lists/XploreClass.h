#pragma once
// The list enhancement of a list window: the user sorts by clicking a column's header (again for descending),
// drags a header to move its column one place, sizes columns, and picks "Key Sequence" or "File Sequence" from the
// header's right-click menu to go back to the window's own order or the file's. The columns' widths, places and
// justification are kept in the list's format string (FormatText), the sort mark is drawn in the header and never
// written into the header text.
//
// The header's mouse actions reach the window as the list enhancement's user events (lists/XploreEvents.h), which
// the window hands back here as one of its components; a window that wants to act on them first sees them in its
// own TakeEvent.
//
// Set-up in a list window's Init, after the list is attached to its browse:
//     xplore_.Init(*this, browse_, *form_.List, lists::SortMark::Header);
//     xplore_.AddField({"PEO:Name", "Name of the person", true});   // every row field, in order
//     ...                                                             // the window's own orders
//     xplore_.AddAllColumnSortOrders();
// A window whose own order follows a tab or drop list overrides its browse's ResetSort and uses Order() while it
// is not 0.
//
// The layout the user leaves is kept in the window position file under the window's procedure name and the list's
// name ("?List"): read at the end of AddAllColumnSortOrders, written when the window closes. A right click on the
// rows opens the list's pop-up menu (lists/XploreMenu.h) after the window's own items (OwnPopupItems).

#include "lists/XploreColumns.h"
#include "lists/XploreLayout.h"
#include "lists/XploreMenu.h"
#include "lists/XploreOptions.h"
#include "lists/XploreOutput.h"
#include "lists/XploreQuery.h"
#include "lists/XploreSort.h"
#include "ui/BrowseClass.h"
#include "ui/KeyCodes.h"
#include "ui/WindowComponent.h"

#include <QMetaObject>

class QWidget;

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class ListView;
class PopupMenu;
class TreeMenu;
class WindowManager;
} // namespace ui

namespace lists {

// How the sorted column is marked: ">" or "<" before its header, its header underlined, or the window's title.
enum class SortMark { None, Underline, Header, TextBar };
// The mark by its name: "Underline", ">Header" or "Text Bar"; None for any other.
SortMark SortMarkNamed(std::string_view name);

struct XploreField {
    std::string field;       // the row field's name in the browse: a field of the file or a bound name
    std::string description; // what it holds
    bool sortable = false;
    ui::LocatorKind locator = ui::LocatorKind::None; // on its sort orders
    ui::ListColumn look{};                           // how it shows when the window's format does not show it
    bool totals = false;
    bool graph = false;
};

class XploreClass : public ui::WindowComponent {
public:
    static constexpr char ReOrderTitle[] = "Re-Order Option";
    static constexpr char ReOrderText[] = "Data cannot be ordered on column: ";
    static constexpr char HeaderMenu[] = "Cancel|Key Sequence|File Sequence";
    static constexpr char AscToken[] = ">";
    static constexpr char DescToken[] = "<";
    // The keys the list takes while it has the focus (runtime key codes).
    static constexpr int BestFitKey = ui::keycode::Alt | 122; // Alt+F11: best-fit every column
    static constexpr int ResetKey = ui::keycode::Alt | 123;   // Alt+F12: "Reset to Default"
    static constexpr int PopupKey = ui::keycode::Alt | 'M';   // Alt+M: the pop-up menu below the current column

    XploreClass();
    ~XploreClass() override;
    XploreClass(const XploreClass&) = delete;
    XploreClass& operator=(const XploreClass&) = delete;

    // Joins the list of the window (attached to its browse already) and becomes one of the window's components.
    void Init(ui::WindowManager& window, ui::BrowseClass& browse, ui::ListView& list, SortMark mark,
              const XploreOptions& options = StandardListOptions);
    // Adds the next row field to the browse and describes it; answers its number (0: the browse has no such name).
    int AddField(XploreField field);
    // The components a column sorts by instead of itself (the field named as in AddField).
    bool AddSortComponents(std::string_view field, std::vector<SortComponent> components);
    void AddToEverySort(std::vector<SortComponent> components, bool applyAll);
    // After the fields and the window's own orders: takes the columns the list shows, makes its headers live and
    // adds two orders per sortable column. False when the list shows a field not added, or an order failed.
    bool AddAllColumnSortOrders();

    // The title the "Text Bar" mark is written into: a double quote marks where the sorted column's header goes.
    void SetTitleText(std::string text);
    // The menu shown on a header's right click (a menu at the mouse unless another is given).
    void SetHeaderMenu(ui::PopupMenu& menu) { menu_ = &menu; }

    const XploreColumns& Columns() const { return columns_; }
    const XploreSort& Sort() const { return sort_; }
    const XploreOptions& Options() const { return options_; }
    // The list's format string as the user has left it.
    std::string FormatText() const;
    // Shows a layout kept earlier; false when it does not read or shows fields the list does not have.
    bool SetFormatText(std::string_view text);
    // The browse order to read in while a header sort (or file sequence) is chosen; 0: the window's own.
    int Order() const { return sort_.Order(); }
    // Back to the window's own order (or file sequence), re-reading the list.
    void ClearSort(bool fileSequence = false);
    // Sorts by a column as kept from an earlier session (the row field and direction).
    void RestoreSort(int number, bool descending);

    // The pop-up menu shown on a right click on the rows (a tree menu at the mouse unless another is given).
    void SetPopupMenu(ui::TreeMenu& menu) { popupMenu_ = &menu; }
    const XploreMenu& Popup() const { return popup_; }
    // Opens the pop-up menu for the current column, below it (the list windows bind it to Alt+M).
    void InvokePopup();

    // The layout: read from and written to the window position file (the section and the list's key name).
    std::string Section() const;
    std::string Control() const;
    void GetBBSize();
    void PutIniX();
    // The layout the window declares: its format, the list box as it was, no sort.
    void ResetToDefault();
    // The list box's place, size (dialog units of the window), line height, scroll bars and font.
    ListLook Look() const;
    void SetLook(const ListLook& look);
    const ListLook& DeclaredLook() const { return declaredLook_; }
    bool FilterEqual() const { return filterEqual_; }
    // The filter built from the pop-up's "Add Filter of" items; the browse applies it under FilterName.
    static constexpr char FilterName[] = "Xplore";
    const XploreQuery& Query() const { return query_; }

    // The column commands, on the shown column at the position (from 1).
    // "HJL" "HJR" "HJC" "HJD" "FJL" "FJR" "FJC" "FJD" "FXD" "ULI" "BDR" "RSZ" "HSC" "VSC" "CLR" "EQL".
    void ModColAttribute(std::string_view code, int column);
    // "WID" "HOS" "DOS" (the column's) and "XPS" "YPS" "BWI" "BHI" "LHI" (the list box's).
    void SpinColAttribute(std::string_view code, int column);
    // "HDR": the header text.
    void EntryColAttribute(std::string_view code, int column);
    void ColorColAttribute(int column);
    void ListFontDialog();
    // "List Properties".
    void ProcReformat();
    // The graph preferences, kept in the window position file.
    static void Preferences();

    // The output commands: print every row (all) or the rows the list holds, export the list to delimited text or
    // HTML, and the bar graph of the column last under the mouse. Each reads the whole list in its order, range and
    // filters.
    virtual void PrintBrowse(bool all);
    virtual void ExportASCII();
    virtual void ExportHTML();
    virtual void ShowBarGraph();
    // A row's category in the graph of the column: its value as the column shows it.
    virtual std::string GetStringForGraph(const XploreColumn& column, const ui::ListRow& row);
    // How many rows the list's order and range hold, for the progress of work over the whole list.
    virtual std::int64_t GetRecordsInKey();
    // The filter the printed list and the graph name: the browse's filters. A window whose own controls choose its
    // rows by key ranges says instead, in the list's words, what the user chose.
    virtual std::string FilterText();
    // The file names, separator and print choices the output commands use.
    XploreOutputSettings& Output() { return output_; }
    const XploreOutputSettings& Output() const { return output_; }
    ui::WindowManager& Owner() const { return *window_; }
    ui::BrowseClass& Browse() const { return *browse_; }
    ui::ListView& List() const { return *list_; }
    int CurrentColumn() const { return currentColumn_; }

    ui::Level TakeEvent(int event, QObject* control, int keycode) override;
    void Reset(bool) override {}
    void Kill() override;

protected:
    // Adds the browse order of a column sort in one direction and answers its number: the standard is an order of
    // the expression's fields with the column's step and locator. Windows whose column orders start from a key,
    // or carry filters, override it.
    virtual int AddColumnSortOrder(const XploreColumn& column, const std::string& expression, bool descending);
    // The list enhancement's events: the column (from 1) is the one clicked, dragged or under the mouse.
    virtual void HandleMyEvents(int event, int column);
    // Applies the query to the browse under FilterName: to its current order, or to every order when the options
    // share the filter and the event (0 for none) is one of the pop-up's filter items; false when the browse
    // refused the expression. Windows whose orders need more override it.
    virtual bool SetFilters(int event);
    // The window's own pop-up items, shown before the list's; a chosen one comes back to TakeOwnPopupItem.
    virtual std::vector<ui::MenuItem> OwnPopupItems() { return {}; }
    virtual void TakeOwnPopupItem(const std::string&) {}

private:
    // The window's own items, then the browse's.
    std::vector<ui::MenuItem> ownItems();
    void connectHeader();
    void leftButtonUp(int column);
    void rightButtonUp(int column);
    void moveColumn(int column, bool right);
    void bestFit(int column);
    void showLayout();
    void showMark();
    void post(int event, int column);
    void rightButtonDown(int column);
    void showPopup(int column, int x, int y);
    void showLook(const ListLook& look);
    void filterOn(int event, int column);
    bool viewField(const XploreColumn& column) const;
    QWidget* listBox() const;
    double unitHeight() const;
    double windowUnitWidth() const;

    ui::WindowManager* window_ = nullptr;
    ui::BrowseClass* browse_ = nullptr;
    ui::ListView* list_ = nullptr;
    SortMark mark_ = SortMark::None;
    XploreOptions options_;
    XploreColumns columns_;
    XploreSort sort_;
    std::map<int, ui::LocatorKind> locators_; // by row field
    std::unique_ptr<ui::PopupMenu> ownMenu_;
    ui::PopupMenu* menu_ = nullptr;
    std::string titleText_;
    int currentColumn_ = 0; // the column last clicked or under the mouse
    bool laying_ = false;   // the list is being given its columns: its resize signals are ours
    bool titled_ = false;   // the title shows the sort
    std::vector<QMetaObject::Connection> connections_;
    XploreMenu popup_;
    std::unique_ptr<ui::TreeMenu> ownPopupMenu_;
    ui::TreeMenu* popupMenu_ = nullptr;
    ui::ListFormat declared_;  // the columns the window declares
    ListLook declaredLook_;    // the list box as the window made it
    bool filterEqual_ = false; // the less and greater filters include the value
    XploreQuery query_;
    bool restored_ = false; // the layout was read: the window saves it when it closes
    XploreOutputSettings output_;
};

} // namespace lists
