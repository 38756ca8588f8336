#pragma once
// The two-pane category lists: the categories of a category file on the left, the rows of the highlighted category
// on the right, each pane with its own form behind New, Edit and Delete. The window class gives its rows' columns
// and its two forms; the panes, the files and the following of the highlighted category are kept here.

#include "data/ThreadFiles.h"
#include "organiser/KeepControlsShown.h"
#include "organiser/ListWindow.h"
#include "ui/ListView.h"

#include <string>
#include <string_view>

namespace organiser {

struct CategoryPanesLayout {
    std::string_view procedure;
    std::string_view categoryField;   // the category's name: its column on the left, the range on the right
    std::string_view categoryHeading; // that column's heading
    int categoryKey;
    std::string_view rowCategoryField; // the right pane rows' category
    int rowKey;                        // the right pane rows' key by category
    ui::LocatorKind locator;
};

struct PaneControls {
    ui::ListView* list;
    QObject* newButton;
    QObject* editButton;
    QObject* deleteButton;
    QAbstractButton* copyButton = nullptr; // a new row starting as a copy of the highlighted one
};

// RowBrowse: the right pane's browse, a list browse that may fill its rows' own names.
template <class Category, auto CategoryName, class Row, class RowBrowse = desktop::KTBrowseClass>
class CategoryPanes : public ListWindow {
public:
    static constexpr int UpdateCategoryNumber = 1;
    static constexpr int UpdateRowNumber = 2;

    explicit CategoryPanes(const CategoryPanesLayout& layout)
        : ListWindow(std::string(layout.procedure)), layout_(layout) {}

    using WindowManager::Run;
    int Run(int number, int request) override {
        if (number == UpdateCategoryNumber)
            return RunCategoryForm(request);
        if (number != UpdateRowNumber)
            return ui::RequestCancelled;
        const int response = RunRowForm(request);
        categories_.ResetFromFile();
        return response;
    }

    ui::BrowseClass& Categories() { return categories_; }
    RowBrowse& Rows() { return rows_; }

protected:
    static constexpr int MinimumWidth = 318;
    static constexpr int MinimumHeight = 144;

    virtual int RunCategoryForm(int request) = 0;
    virtual int RunRowForm(int request) = 0;
    // Names the right pane's rows show besides their fields.
    virtual void BindRowNames(runtime::ExpressionBindings&) {}
    virtual void AddRowColumns(lists::XploreClass& xplore) = 0;

    // The window's start and its files; the rows' file must open, the categories' file is opened as it may.
    ui::Level StartPanes(bool singleWhenSelecting) {
        if (ui::Level level = StartList(singleWhenSelecting); level != ui::Level::Benign)
            return level;
        data::QvFileSet& files = data::ThreadFiles();
        if (files.Relate<Row>().Open() != runtime::Level::Benign)
            return ui::Level::Fatal;
        files.Relate<Category>().Open();
        FilesOpened();
        return ui::Level::Benign;
    }

    template <class Form> void OpenPanes(Form& form) {
        Open(form);
        SetMinimumSize(MinimumWidth, MinimumHeight);
        KeepControlsShown(Window());
        SetCancelControl(form.CloseButton);
        form.Panes->setStretchFactor(1, 3);
    }

    bool InitCategoryPane(const PaneControls& controls) {
        data::QvFileSet& files = data::ThreadFiles();
        categoryList_ = controls.list;
        categories_.Init(dynamic_cast<runtime::SqliteFile&>(files.File<Category>()), *controls.list, controls.list);
        if (!controls.list->Attach(*this, categories_))
            return false;
        categoryXplore_.Init(*this, categories_, *controls.list, lists::SortMark::Underline);
        categoryXplore_.AddField(
            {std::string(layout_.categoryField), std::string(layout_.categoryHeading), true, ui::LocatorKind::Step});
        categories_.AddSortOrder(layout_.categoryKey, ui::StepKind::String);
        categories_.AddLocator(layout_.locator);
        categoryXplore_.AddAllColumnSortOrders();
        categories_.SetAskProcedure(UpdateCategoryNumber);
        categories_.SetUpdateControls(controls.newButton, controls.editButton, controls.deleteButton);
        return true;
    }

    // The rows of the highlighted category: the range follows the category's name in its buffer.
    bool InitRowPane(const PaneControls& controls) {
        data::QvFileSet& files = data::ThreadFiles();
        RowBrowse& rows = rows_;
        rows.Init(dynamic_cast<runtime::SqliteFile&>(files.File<Row>()), *controls.list, controls.list);
        rows.Bindings().bind(layout_.categoryField, files.record<Category>().*CategoryName);
        // With no category on the left none is highlighted: the right pane is empty, rather than showing the rows
        // whose category is blank because the category's buffer is.
        rows.Bindings().bind(CategoryShownName, [this](std::string&) {
            return runtime::ExpressionValue::number(categories_.Records() > 0 ? 1 : 0);
        });
        BindRowNames(rows.Bindings());
        if (!controls.list->Attach(*this, rows))
            return false;
        rowXplore_.Init(*this, rows, *controls.list, lists::SortMark::Underline);
        AddRowColumns(rowXplore_);
        rows.AddSortOrder(layout_.rowKey, ui::StepKind::String);
        rows.AddRange(layout_.rowCategoryField, layout_.categoryField);
        rows.AddLocator(layout_.locator);
        rows.AddResetField(layout_.categoryField);
        rowXplore_.AddToEverySort({{std::string(layout_.rowCategoryField), false, "s20"}}, true);
        rowXplore_.AddAllColumnSortOrders();
        for (int order = rows.Orders(); order >= 1; --order) {
            rows.SetSort(order);
            rows.SetFilter(std::string(CategoryShownName) + "=1", CategoryShownName);
            rows.AddResetField(CategoryShownName);
        }
        rows.SetAskProcedure(UpdateRowNumber);
        rows.SetUpdateControls(controls.newButton, controls.editButton, controls.deleteButton);
        rows.SetCopyControl(controls.copyButton);
        rowsReady_ = true;
        return true;
    }

    void CloseFiles() override {
        data::QvFileSet& files = data::ThreadFiles();
        files.Relate<Category>().Close();
        files.Relate<Row>().Close();
    }

    ui::Level TakeNewSelection() override {
        // Another category: its rows show on the right.
        if (rowsReady_ && Field() == categoryList_ && categories_.Records() > 0) {
            categories_.UpdateViewRecord();
            rows_.Reset(false);
        }
        return ListWindow::TakeNewSelection();
    }

    ui::Level TakeWindowEvent() override {
        if (Event() == ui::event::GainFocus && categoryList_)
            Select(categoryList_);
        return ListWindow::TakeWindowEvent();
    }

private:
    static constexpr std::string_view CategoryShownName = "Panes:CategoryShown";

    CategoryPanesLayout layout_;
    desktop::KTBrowseClass categories_;
    RowBrowse rows_;
    lists::XploreClass categoryXplore_;
    lists::XploreClass rowXplore_;
    ui::ListView* categoryList_ = nullptr;
    bool rowsReady_ = false;
};

} // namespace organiser
