#pragma once
// A tree in a list: the records of several related sources (data files, views, queues) as one expandable tree,
// each source a section linked parent to child, loaded level by level as nodes are expanded: a node's children are
// read only when it is opened, and for a closed node only as far as telling whether it has any.
//
// The tree's queue (TreeQ) is the caller's: one ListRow per shown node, in display order, whose fields the list's
// format numbers. Five of its fields are the tree's bookkeeping (PrepareField with list column 0): the node's level
// (negative while it is closed and has children not in the queue), the position text of its record, its position
// set (view nodes), its section number and the order its record was read in. Rows of a closed node's descendants
// are not in the queue; opening a node inserts them, closing it removes them, and a register of opened nodes
// brings them back open after a refresh or when their parent is opened again.
//
// The tree takes the window's events as a window component; the list and window are reached through TreeHost.

#include "treelist/FieldPairsClass.h"
#include "treelist/TreeHost.h"
#include "treelist/TreeSection.h"
#include "treelist/UltraTreeCommands.h"
#include "ui/ListFormat.h"
#include "ui/ListRow.h"
#include "ui/WindowComponent.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QObject;

namespace runtime {
class RelationManager;
}
namespace ui {
class PopupMenu;
class WindowManager;
} // namespace ui

namespace treelist {

class FileSection;
class FooterSection;
class HeaderSection;
class QueueSection;
class UTTBarTarget;
class ViewSection;

// Kinds of the bookkeeping fields (PrepareField with list column 0).
enum BookkeepingKind { LevelField = 1, PositionField = 2, PosQField = 3, SectionIDField = 4, OrderField = 5 };

// Options (SetOption).
enum TreeOption {
    OptEnableTreeExplode = 1,
    OptEnableKeyboardUpdate = 2,
    OptEnableLastLevelInserts = 3,
    OptSelecting = 4,
    OptRefreshTreeAfterUpdate = 5,
    OptSelectAfterRefresh = 6,
    OptAcceptToolbar = 7,
    OptDisableLocator = 8,
};

// RefreshTree's mode bits.
inline constexpr int RefreshExpandAll = 1;
inline constexpr int RefreshContractAll = 2;
inline constexpr int RefreshKeepPlace = 4;

inline constexpr std::string_view RecursionError = "Programming Error! Recursion supported only for views.";
inline constexpr std::string_view FieldNumberError =
    "Programming error. Invalid Field Number in FormatDisplay parameter.";
inline constexpr std::string_view ClosingWindowText = "Closing active window due to unrecoverable error";
inline constexpr std::string_view LostNodeText = "Previously selected record no longer in queue";

// A load status other than 0 or 4: it ends the load that met it.
inline constexpr int LoadFailed = -1000;

class UltraTreeClass : public ui::WindowComponent {
public:
    using TreeQueue = std::vector<ui::ListRow>;

    UltraTreeClass();
    ~UltraTreeClass() override;
    UltraTreeClass(const UltraTreeClass&) = delete;
    UltraTreeClass& operator=(const UltraTreeClass&) = delete;

    // The list (its identity for events, and the host that shows it), the caller's queue and the list's format,
    // the window and the pop-up menu (either may be null in logic tests).
    void Init(QObject* listBox, TreeHost& host, TreeQueue& treeQ, const ui::ListFormat& format,
              ui::WindowManager* window, ui::PopupMenu* popup);
    void Kill() override;

    // Sections, numbered from 1 in the order they are added (headers and footers too); each answers its number.
    int AddSection(QueueSection& section, TreeQueue& source);
    int AddSection(ViewSection& section, runtime::RelationManager& rm, int key, bool recursive, ViewManager& vm,
                   int order);
    int AddSection(FileSection& section, runtime::RelationManager& rm, int key);
    void AddHeader(HeaderSection& header, int section, TreeQueue& rows);
    void AddFooter(FooterSection& footer, int section);
    // Links a child section to its parent: plainly, by linking fields (child's fields left, parent's right), or
    // recursively (a view below itself) with the fields compared and the fields copied in before the read.
    void AddLink(int child, int parent);
    void AddLink(int child, int parent, FieldPairsClass pairs, bool recursive = false);
    void AddLink(int child, int parent, FieldPairsClass linkRecur, FieldPairsClass setupRecur);

    void SetOption(int option, bool value);
    virtual void SetOptions() {}
    virtual void SetPopups() {}
    void SetAlert(int action, int keycode);
    virtual void SetAlerts();
    void TakeAlert(int keycode);
    void PrepareField(int listColumn, int queueField, int kind);
    void UseToolbar(UTTBarTarget& target);
    // The buttons of the window bound to the commands (any may be null).
    void SetControls(QObject* insert, QObject* change, QObject* remove, QObject* select, QObject* explodeNode,
                     QObject* collapseNode, QObject* explodeTree, QObject* collapseTree);
    void SetLinkedControl(QObject* control, bool isList);
    void SetSheet(QObject* sheet, int tab);

    void RefreshTree(int mode, int fill = 0);
    void RefreshNode(int row);
    void ExpandNode(int row, int flag);
    void ContractNode(int row, int flag);
    // Runs the queued expansions and shows the rows.
    void Redisplay();
    // The update commands on the current node, select, and the pop-up commands by name.
    void Insert() { UpdateAction(ui_insert); }
    void Change() { UpdateAction(ui_change); }
    void Delete() { UpdateAction(ui_delete); }
    void Select();
    virtual void TakePopupAction(std::string_view item);
    virtual void TakeRefresh() {}
    virtual void TakeRefreshComplete() {}
    virtual void TakeNewSelection() {}
    virtual void TakeVCRScroll(int direction);
    // The list's selection changed: the node's record is fetched, the buttons follow it.
    void NewSelection();
    // Makes the tree ready when its window opens.
    void PrepareTree();

    ui::Level TakeEvent(int event, QObject* control, int keycode) override;
    void Reset(bool) override {}

    // The current row's bookkeeping.
    int GetLevel(int row) const;
    int GetPosQ(int row) const;
    int GetSectionID(int row) const;
    int GetOrder(int row) const;
    std::string GetPosition(int row) const;
    int Records() const { return int(treeQ_->size()); }
    // The queue field that holds the level.
    int LevelFieldNumber() const { return FieldNumber(LevelField); }
    // The row nearest above whose level is less (0: none).
    int ParentRow(int row) const;
    TreeSection* SectionOf(int row) const;
    TreeSection* Section(int id) const;

    // The queue's row buffer, as sections fill it (TakeFormat) and as the tree reads and writes rows.
    ui::ListRow& Buffer() { return buffer_; }
    const ui::ListFormat& Format() const { return format_; }
    TreeHost& Host() const { return *host_; }
    ui::WindowManager* Window() const { return window_; }
    // The icon files in the order of their numbers (from 1), with their use counts.
    struct Icon {
        std::string file;
        int uses;
    };
    const std::vector<Icon>& Icons() const { return icons_; }
    int IconNumber(std::string_view file, bool add);
    // The format column that shows a queue field (via PrepareField), or nullptr.
    const ui::ListColumn* ColumnOfField(int field) const;

    bool EnableTreeExplode = false;
    bool EnableKeyboardUpdate = false;
    bool EnableLastLevelInserts = false;
    bool Selecting = false;
    bool RefreshTreeAfterUpdate = false;
    bool SelectAfterRefresh = false;
    bool DisableLocator = false;
    bool AcceptToolbar = false;
    bool Explode = false;
    int RootLevel = 0;
    int LoadDepth = 0;
    int CurrentChoice = 0;
    int LastChoice = 0;
    int ListItem = 0;
    int CurrentSection = 0;
    int CurrentLevel = 0;
    std::string CurrentPosition;

    // Used by the sections while they load.
    struct XQRow {
        int ParentPointer;
        int InsertPointer;
    };
    const XQRow& TopXQ() const { return xq_.back(); }
    int& LoadIndex() { return loadIndex_; }
    // Writes a node's bookkeeping into the buffer (its order is the section's), and reads the buffer's level.
    void SetNode(const TreeSection& section, int level, const std::string& position, int posQ);
    int BufferLevel() const;
    int SectionIDOf(const ui::ListRow& row) const;
    // Writes the buffer over a row; enters a row in the register of opened nodes.
    void PutBuffer(int row) { Put(row); }
    void EnterRegister(int row);
    // Inserts the buffer as a row at LoadIndex + 1 (LoadIndex counts up).
    void InsertBuffer();
    // Adds the rows of a section's read as nodes at the level.
    void AddNodes(TreeSection& section, int level);
    // A new position set for a view node from the positions of its files; answers its number.
    int NewPositionSet(const std::vector<std::string>& set);
    // Children of a node just added (deferred) or being opened (immediate); 4 when the node was removed.
    int TakeChildren(int row, bool immediate);
    // The section made current while it loads, and the parent row its rows belong to.
    void SetCurrent(int section) { setCurrent_ = section; }
    int Current() const { return setCurrent_; }
    // A section's own row in the register of sections.
    struct Link {
        int ID;
        int ChildIx;
        int ChildID;
    };
    struct SetRow {
        int ID = 0;
        SectionType Type = SectionType::Tree;
        bool IsChild = false;
        bool HasHeader = false;
        bool HasFooter = false;
        bool Recursive = false;
        TreeSection* S = nullptr;
        int Header = 0;
        HeaderSection* HdrMgr = nullptr;
        int Footer = 0;
        FooterSection* FtrMgr = nullptr;
        int LinkSet = 0;
        FieldPairsClass LinkFields, LinkRecur, SetupRecur;
        int Key = -1;
        std::vector<Link> CHQ;
        int Update = 0;
    };
    SetRow& SetQ(int id) { return setQ_[std::size_t(id - 1)]; }
    const SetRow& SetQ(int id) const { return setQ_[std::size_t(id - 1)]; }
    int Sections() const { return int(setQ_.size()); }
    // Expanded nodes waiting in the queue (highest first), for tests.
    const std::vector<int>& ExpQ() const { return expQ_; }
    std::size_t RegisterSize() const { return enq_.size(); }
    // The position set of a view node (empty when none).
    std::vector<std::string> PositionSet(int posQ) const;
    // Loads a section's rows below a node; 0, 4 or LoadFailed (after telling the user and closing the window).
    int LoadChild(SetRow& child, int level, int flags);

private:
    enum UpdateRequest { ui_insert = 1, ui_change = 2, ui_delete = 3 };
    struct ENQRow {
        int SectionID;
        std::string Position;
        std::vector<std::string> PQ; // a set of its own, once its node is gone
        int PQItem;                  // the live set of its node (0: none)
    };
    struct Alert {
        int key;
        int action;
    };

    int AddSetRow(TreeSection& section, SectionType type);
    void Get(int row);
    void Put(int row);
    void Remove(int row);
    int Level() const;
    void SetLevel(int level);
    std::string Position() const;
    int FieldNumber(int kind) const { return bookkeeping_[std::size_t(kind)]; }
    ui::ListValue Value(int row, int kind) const;

    int LoadRootSections();
    int ReadChildSections(int row, int flag);
    void FailLoad(TreeSection& section, int status);
    std::vector<ENQRow>::iterator FindRegister(int section, const std::string& position, int posQ);
    void DropRegister(int row);
    void ReleaseSet(int posQ);
    void UnbindRegister();
    void RememberCurrent();
    void FindRemembered();
    void UpdateAction(int request);
    void SyncNode(int row);
    void ClearBuffers();
    void EnableButtons();
    void ShowPopup();
    void Walk(int direction);
    void SwapToolbarButtons();
    int CurrentRow() const;

    QObject* listBox_ = nullptr;
    TreeHost* host_ = nullptr;
    TreeQueue* treeQ_ = nullptr;
    ui::ListFormat format_;
    ui::WindowManager* window_ = nullptr;
    ui::PopupMenu* popup_ = nullptr;
    UTTBarTarget* toolbar_ = nullptr;
    ui::ListRow buffer_;
    int bookkeeping_[6] = {0, 0, 0, 0, 0, 0};
    std::deque<SetRow> setQ_; // sections keep pointers to their rows' linking fields
    std::vector<Link> chq_;
    std::vector<XQRow> xq_;
    std::vector<int> expQ_;
    std::vector<ENQRow> enq_;
    std::vector<ENQRow> rsq_;
    std::map<int, std::vector<std::string>> pql_;
    int pqItem_ = 0;
    std::vector<Icon> icons_;
    std::map<int, int> fq_; // list column -> queue field
    std::vector<Alert> aq_;
    int setCurrent_ = 0;
    int loadIndex_ = 0;
    bool failed_ = false;
    bool prepared_ = false;

    QObject* insertControl_ = nullptr;
    QObject* changeControl_ = nullptr;
    QObject* deleteControl_ = nullptr;
    QObject* selectControl_ = nullptr;
    QObject* explodeNodeControl_ = nullptr;
    QObject* collapseNodeControl_ = nullptr;
    QObject* explodeTreeControl_ = nullptr;
    QObject* collapseTreeControl_ = nullptr;
    QObject* linkedControl_ = nullptr;
    bool linkedIsList_ = false;
    QObject* mySheet_ = nullptr;
    int myTab_ = -1;
};

} // namespace treelist
