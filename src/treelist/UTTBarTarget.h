#pragma once
// The tree's target on the window's browse toolbar: the toolbar's buttons (by their numbers) drive the tree's
// commands while its list has the focus. Of the two button pairs only one button shows at a time: expand or
// contract everything (2113/2114), expand or contract the current node (2115/2116).

#include <QPointer>

#include <map>
#include <string>
#include <string_view>

class QAction;
class QObject;

namespace treelist {

class UltraTreeClass;

namespace toolbar {
inline constexpr int Insert = 2000, Change = 2001, Delete = 2002, Select = 2003;
inline constexpr int Bottom = 2004, Top = 2005, PageDown = 2006, PageUp = 2007, Down = 2008, Up = 2009;
inline constexpr int History = 2011, Help = 2012;
inline constexpr int Refresh = 2112, ExpandAll = 2113, ContractAll = 2114, ExpandNode = 2115, ContractNode = 2116;
} // namespace toolbar

class UTTBarTarget {
public:
    virtual ~UTTBarTarget() = default;

    // A button of the toolbar, by its number.
    void SetButton(int number, QAction* button);
    QAction* Button(int number) const;
    // The tip a button shows while the tree has the toolbar (replacing an earlier one).
    void SetTip(QObject* control, std::string_view tip);

    virtual void TakeToolbar();
    // Takes the toolbar only while the tree's list can be seen.
    virtual bool TryTakeToolbar();
    // A button pressed; false when it is not one of the tree's.
    virtual bool TakeEvent(QObject* control);
    // Enables insert, change, delete and select as the current node allows.
    virtual void DisplayButtons();

    // Used by the tree.
    void Attach(UltraTreeClass& tree);
    void Release();
    bool Owns(QObject* control) const;
    void SetFlags(bool insert, bool change, bool remove, bool select);
    // Shows the button of the node pair that fits: contract when the node is open, else expand.
    void ShowNodeButton(bool open);

private:
    void show(int number, bool on);
    void enable(int number, bool on);

    UltraTreeClass* tree_ = nullptr;
    std::map<int, QPointer<QAction>> buttons_;
    std::map<QObject*, std::string> tips_;
    bool flags_[4] = {false, false, false, false};
};

} // namespace treelist
