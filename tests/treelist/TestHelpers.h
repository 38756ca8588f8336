#pragma once
// A small window with the entry, sheet and drag helpers, declared in TestHelpers.ui: date keys on its date entries,
// the tab menu on its sheet, names dragged from the left list to the right one, and a table edited in place (F2 or
// a double click; the date column takes the date keys too). TestSizing.ui is a window the sizing classes place.

#include "runtime/Clock.h"
#include "treelist/RQQuickEnDateClass.h"
#include "treelist/RQResizeWindowClass.h"
#include "treelist/SBRWEditClass.h"
#include "treelist/SBRWTabPopup.h"
#include "treelist/SDDDragAndDropClass.h"
#include "treelist/SEIPQuickEnDateClass.h"
#include "ui/WindowManager.h"
#include "ui_TestHelpers.h"
#include "ui_TestSizing.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace helperstest {

constexpr int EditKey = 113;   // F2
constexpr int EditMove = 1600; // the edit moves on to another cell
constexpr int NameColumn = 0, JoinedColumn = 1, ActiveColumn = 2;

// What the test gives the next window, and what the windows did.
struct Setup {
    const runtime::Clock* clock = nullptr;
    ui::PopupMenu* menu = nullptr;
    treelist::RQResizeFrameClass* frame = nullptr;
    std::string horizontal, vertical;
};
Setup& NextSetup();
struct Log {
    std::vector<std::string> accepted; // controls accepted
    std::vector<treelist::EditAction> actions;
    int drags = 0;
    std::string resizeProblem;
};
Log& WindowLog();

// Moves the highlighted name of the left list to the right list.
class MoveName : public treelist::SDDDragAndDropClass {
public:
    MoveName(QListWidget*& from, QListWidget*& to) : from_(from), to_(to) {}
    void Drag() override;
    void Drop() override;

private:
    QListWidget*& from_;
    QListWidget*& to_;
    QString dragged_;
};

class TestHelpers : public ui::WindowManager {
public:
    TestHelpers() : WindowManager("TestHelpers") {}
    treelist::SBRWTabPopup& TabMenu() { return tabMenu_; }
    treelist::SDDDragAndDropClass& Dragging() { return moveName_; }
    treelist::SBRWEditClass* Edit() const { return edit_.get(); }

protected:
    ui::Level Init() override;
    ui::Level Kill() override;
    ui::Level TakeAccepted() override;
    ui::Level TakeEvent() override;

private:
    void startEdit(int row, int column);
    void endEdit(treelist::EditAction action);

    Ui::TestHelpers form_;
    treelist::RQQuickEnDateClass dateKeys_;
    treelist::SEIPQuickEnDateClass cellDateKeys_{NextSetup().clock};
    treelist::SBRWTabPopup tabMenu_;
    MoveName moveName_{form_.LeftList, form_.RightList};
    std::unique_ptr<treelist::SBRWEditClass> edit_;
    std::string value_;
};

class TestSizing : public ui::WindowManager {
public:
    TestSizing() : WindowManager("TestSizing") {}
    treelist::RQResizeWindowClass& Resizer() { return resizer_; }
    QLabel* Corner() const { return corner_; }

protected:
    ui::Level Init() override;
    ui::Level TakeAccepted() override;

private:
    Ui::TestSizing form_;
    QLabel* corner_ = nullptr;
    treelist::RQResizeWindowClass resizer_;
};

} // namespace helperstest
