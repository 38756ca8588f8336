#pragma once
// The tree's list on Qt: a tree view over the tree's queue (the Designer form gives the list format in the
// "format" property). Opening or closing a node, a double click and a right click go to the window as events
// the tree takes; the tree shows its rows through this view as its TreeHost.

#include "treelist/TreeHost.h"
#include "treelist/UltraTreeClass.h"

#include <QPointer>
#include <QTreeView>

class QProgressBar;

namespace ui {
class WindowManager;
}

namespace treelist {

class UltraTreeModel;

class UltraTreeView : public QTreeView, public TreeHost {
    Q_OBJECT

public:
    static constexpr char FormatProperty[] = "format";

    explicit UltraTreeView(QWidget* parent = nullptr);
    ~UltraTreeView() override;

    // Joins the list to its window and tree: the tree is initialised on this list, the queue and the format;
    // false when the format does not read.
    bool Attach(ui::WindowManager& window, UltraTreeClass& tree, UltraTreeClass::TreeQueue& treeQ,
                ui::PopupMenu* popup);
    UltraTreeModel* Model() const { return model_; }

    void ShowRows() override;
    int SelectedRow() const override;
    void SelectRow(int row) override;
    int ScrollOffset() const override;
    void SetScrollOffset(int offset) override;
    bool Usable() const override;
    void Focus() override;
    void PressKey(int keycode) override;
    bool RightClicked() const override;
    bool OnExpandBox() const override { return onExpandBox_; }
    void WaitCursor(bool on) override;
    void ShowProgress(bool on) override;
    void SetProgress(int percent) override;
    void Yield() override;
    void Message(std::string_view text) override;
    void Halt(std::string_view text) override;
    void Enable(QObject* control, bool enabled) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void post(int event, int keycode);
    bool onBranch(const QPoint& at) const;

    UltraTreeModel* model_ = nullptr;
    UltraTreeClass* tree_ = nullptr;
    ui::WindowManager* window_ = nullptr;
    QProgressBar* progress_ = nullptr;
    bool syncing_ = false;
    mutable bool rightClicked_ = false;
    bool onExpandBox_ = false;
};

} // namespace treelist
