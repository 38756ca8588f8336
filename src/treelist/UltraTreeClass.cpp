/*
 * Builds and keeps the rows of an expandable tree in the caller's queue. A refresh reads the root
 * sections, and each record becomes a row through the shared row buffer, followed by a check for
 * children. Nodes that should stand open are not read at once but wait in expQ_, which Redisplay
 * works off through ExpandNode. Opened nodes are held in enq_ and the position sets of view nodes
 * in pql_, so both must be updated before rows are removed. Row, section and set numbers start at
 * 1, with 0 meaning none.
 */
#include "treelist/UltraTreeClass.h"

#include "runtime/DataFile.h"
#include "runtime/FileManager.h"
#include "runtime/RelationManager.h"
#include "treelist/FileSection.h"
#include "treelist/FooterSection.h"
#include "treelist/HeaderSection.h"
#include "treelist/QueueSection.h"
#include "treelist/UTTBarTarget.h"
#include "treelist/ViewManager.h"
#include "treelist/ViewSection.h"
#include "ui/Events.h"
#include "ui/WindowManager.h"

#include <algorithm>
#include <cstdlib>

namespace treelist {

namespace {

// Header and footer sections have numbers of their own but are not loaded as roots; a header is
// loaded along with the section that owns it.
bool isRecordSection(SectionType type) {
    return type == SectionType::File || type == SectionType::View || type == SectionType::Queue;
}

} // namespace

UltraTreeClass::UltraTreeClass() = default;
UltraTreeClass::~UltraTreeClass() = default;

// Only the format is copied. The host, queue, window and menu are kept as pointers and must
// outlive their use here, and rows are changed directly in the caller's queue.
void UltraTreeClass::Init(QObject* listBox, TreeHost& host, TreeQueue& treeQ, const ui::ListFormat& format,
                          ui::WindowManager* window, ui::PopupMenu* popup) {
    listBox_ = listBox;
    host_ = &host;
    treeQ_ = &treeQ;
    format_ = format;
    window_ = window;
    popup_ = popup;
    if (window_)
        window_->AddItem(*this);
}

void UltraTreeClass::Kill() {
    if (toolbar_)
        toolbar_->Release();
    toolbar_ = nullptr;
    // Sections are killed while their SetRow still exists, because file and view sections hold
    // pointers to linking fields inside it.
    for (SetRow& set : setQ_)
        if (set.S)
            set.S->Kill();
    setQ_.clear();
    chq_.clear();
    xq_.clear();
    expQ_.clear();
    enq_.clear();
    rsq_.clear();
    pql_.clear();
    icons_.clear();
    fq_.clear();
    aq_.clear();
}

// ---- sections and links ----

int UltraTreeClass::AddSetRow(TreeSection& section, SectionType type) {
    // A section's number is its place in setQ_ plus one, which is what lets SetQ(id) index
    // directly. The row is stored and the section's number, tree and type are set before Init
    // runs, so Init can already rely on them.
    SetRow row;
    row.ID = int(setQ_.size()) + 1;
    row.Type = type;
    row.S = &section;
    setQ_.push_back(std::move(row));
    section.SectionID = int(setQ_.size());
    section.TM = this;
    section.MyType = type;
    section.Init();
    return section.SectionID;
}

int UltraTreeClass::AddSection(QueueSection& section, TreeQueue& source) {
    section.MyQ = &source;
    return AddSetRow(section, SectionType::Queue);
}

int UltraTreeClass::AddSection(ViewSection& section, runtime::RelationManager& rm, int key, bool recursive,
                               ViewManager& vm, int order) {
    section.RM = &rm;
    section.VM = &vm;
    section.ViewOrder = order;
    section.RecurOrder = order;
    section.Order = order;
    // Each file of the view by its primary key, so a node's record is found again.
    section.AddViewFile(rm.Me());
    const int id = AddSetRow(section, SectionType::View);
    // The key and the recursive flag are written after Init has run, so they are not yet set in
    // the row during Init.
    SetQ(id).Key = key;
    SetQ(id).Recursive = recursive;
    return id;
}

int UltraTreeClass::AddSection(FileSection& section, runtime::RelationManager& rm, int key) {
    section.RM = &rm;
    section.Key = key;
    const int id = AddSetRow(section, SectionType::File);
    SetQ(id).Key = key;
    return id;
}

// The owning section must have been added already, since SetQ does not check its argument. If the
// owner is section 1 and the header becomes section 2, row 1 gets Header 2 and row 2 gets LinkSet
// 1.
void UltraTreeClass::AddHeader(HeaderSection& header, int section, TreeQueue& rows) {
    header.HG = &rows;
    const int id = AddSetRow(header, SectionType::Header);
    SetRow& owner = SetQ(section);
    owner.HasHeader = true;
    owner.Header = id;
    owner.HdrMgr = &header;
    owner.S->HasHeader = true;
    owner.S->MyHeader = &header;
    SetQ(id).LinkSet = section;
}

void UltraTreeClass::AddFooter(FooterSection& footer, int section) {
    const int id = AddSetRow(footer, SectionType::Footer);
    SetRow& owner = SetQ(section);
    owner.HasFooter = true;
    owner.Footer = id;
    owner.FtrMgr = &footer;
    owner.S->HasFooter = true;
    SetQ(id).LinkSet = section;
}

void UltraTreeClass::AddLink(int child, int parent) {
    AddLink(child, parent, FieldPairsClass{}, false);
}

void UltraTreeClass::AddLink(int child, int parent, FieldPairsClass pairs, bool recursive) {
    if (recursive && SetQ(child).Type != SectionType::View) {
        host_->Halt(RecursionError);
        return;
    }
    SetRow& own = SetQ(child);
    SetRow& above = SetQ(parent);
    // A recursive link leaves IsChild unset, so a view linked only below itself still counts as a
    // root and is read by LoadRootSections. A plain link sets IsChild, which takes the section out
    // of the root load.
    if (recursive) {
        own.Recursive = true;
        own.LinkRecur = std::move(pairs);
    } else {
        own.IsChild = true;
        own.LinkSet = parent;
        own.LinkFields = std::move(pairs);
        own.S->MyParent = above.S;
    }
    // ReadChildSections walks the parent's own CHQ, so children appear in the order they were
    // linked. The overall list is sorted by parent with a stable sort, which keeps that same order
    // within one parent.
    above.CHQ.push_back(Link{parent, int(above.CHQ.size()) + 1, child});
    chq_.push_back(Link{parent, 0, child});
    std::stable_sort(chq_.begin(), chq_.end(), [](const Link& a, const Link& b) { return a.ID < b.ID; });
    // The sections read their linking fields where the tree keeps them.
    for (SetRow& set : setQ_) {
        // Adding sections at the end of a deque does not move the existing ones, so these
        // addresses stay good when sections are added after the link.
        if (auto* file = dynamic_cast<FileSection*>(set.S))
            file->Links = &set.LinkFields;
        if (auto* view = dynamic_cast<ViewSection*>(set.S)) {
            view->Links = &set.LinkFields;
            view->SetupRecur = &set.SetupRecur;
        }
    }
}

void UltraTreeClass::AddLink(int child, int parent, FieldPairsClass linkRecur, FieldPairsClass setupRecur) {
    // Checked here as well, because the call below returns nothing and the setup fields would
    // otherwise be stored even for a link it had refused.
    if (SetQ(child).Type != SectionType::View) {
        host_->Halt(RecursionError);
        return;
    }
    AddLink(child, parent, std::move(linkRecur), true);
    SetQ(child).SetupRecur = std::move(setupRecur);
}

// ---- options and fields ----

void UltraTreeClass::SetOption(int option, bool value) {
    switch (option) {
    case OptEnableTreeExplode:
        EnableTreeExplode = value;
        break;
    case OptEnableKeyboardUpdate:
        EnableKeyboardUpdate = value;
        break;
    case OptEnableLastLevelInserts:
        EnableLastLevelInserts = value;
        break;
    case OptSelecting:
        Selecting = value;
        break;
    case OptRefreshTreeAfterUpdate:
        RefreshTreeAfterUpdate = value;
        break;
    case OptSelectAfterRefresh:
        SelectAfterRefresh = value;
        break;
    case OptAcceptToolbar:
        AcceptToolbar = value;
        break;
    case OptDisableLocator:
        DisableLocator = value;
        break;
    default:
        break;
    }
}

// Column 0 registers a bookkeeping field, any other column maps a list column to a queue field and
// ignores the kind. PrepareField(0, 7, LevelField) makes field 7 hold the level; PrepareField(2,
// 3, 0) shows field 3 in column 2. The kind is range-checked because it indexes bookkeeping_.
void UltraTreeClass::PrepareField(int listColumn, int queueField, int kind) {
    if (listColumn == 0) {
        if (kind >= LevelField && kind <= OrderField)
            bookkeeping_[kind] = queueField;
        return;
    }
    fq_[listColumn] = queueField;
}

// The mapping from PrepareField comes first, and the lowest column wins when several show the same
// field. The format's own numbering is used only when no valid column is mapped.
const ui::ListColumn* UltraTreeClass::ColumnOfField(int field) const {
    for (const auto& [column, shown] : fq_)
        if (shown == field && column >= 1 && column <= int(format_.columns.size()))
            return &format_.columns[std::size_t(column - 1)];
    return format_.columnOf(field);
}

int UltraTreeClass::IconNumber(std::string_view file, bool add) {
    for (std::size_t i = 0; i < icons_.size(); ++i)
        if (icons_[i].file == file) {
            if (add)
                ++icons_[i].uses;
            return int(i) + 1;
        }
    if (!add)
        return 0;
    icons_.push_back(Icon{std::string(file), 1});
    return int(icons_.size());
}

// ---- rows ----

void UltraTreeClass::Get(int row) {
    // The row must lie between 1 and the queue's size; nothing checks it here. There is one buffer
    // for the whole tree, so any later read or insert replaces its content and callers must Get
    // their row again.
    buffer_ = (*treeQ_)[std::size_t(row - 1)];
}

void UltraTreeClass::Put(int row) {
    (*treeQ_)[std::size_t(row - 1)] = buffer_;
}

// Rows below move up by one. The register entry and position set of the row are left alone, so
// callers deal with them first, while the row can still be read.
void UltraTreeClass::Remove(int row) {
    treeQ_->erase(treeQ_->begin() + (row - 1));
}

void UltraTreeClass::InsertBuffer() {
    // The index moves on to the new row, so repeated calls append in order: from 3, the next rows
    // become 4 and 5. An index beyond the end is pulled back, so 12 in a queue of 5 rows inserts
    // at 6.
    ++loadIndex_;
    const int at = std::clamp(loadIndex_, 1, int(treeQ_->size()) + 1);
    loadIndex_ = at;
    treeQ_->insert(treeQ_->begin() + (at - 1), buffer_);
}

int UltraTreeClass::Level() const {
    return int(buffer_.field(FieldNumber(LevelField)).number);
}

void UltraTreeClass::SetLevel(int level) {
    buffer_.setField(FieldNumber(LevelField), ui::ListValue::Number(level));
}

std::string UltraTreeClass::Position() const {
    return buffer_.field(FieldNumber(PositionField)).text;
}

int UltraTreeClass::BufferLevel() const {
    return Level();
}

int UltraTreeClass::SectionIDOf(const ui::ListRow& row) const {
    return int(row.field(FieldNumber(SectionIDField)).number);
}

void UltraTreeClass::SetNode(const TreeSection& section, int level, const std::string& position, int posQ) {
    buffer_.setField(FieldNumber(SectionIDField), ui::ListValue::Number(section.SectionID));
    buffer_.setField(FieldNumber(PositionField), ui::ListValue::Text(position));
    buffer_.setField(FieldNumber(PosQField), ui::ListValue::Number(posQ));
    buffer_.setField(FieldNumber(OrderField), ui::ListValue::Number(section.Order));
    buffer_.setField(FieldNumber(LevelField), ui::ListValue::Number(level));
}

// A row outside the queue gives a default value instead of failing, unlike Get, so callers may ask
// about row 0 or the row after the last.
ui::ListValue UltraTreeClass::Value(int row, int kind) const {
    if (row < 1 || row > int(treeQ_->size()))
        return {};
    return (*treeQ_)[std::size_t(row - 1)].field(FieldNumber(kind));
}

int UltraTreeClass::GetLevel(int row) const {
    return int(Value(row, LevelField).number);
}
int UltraTreeClass::GetPosQ(int row) const {
    return int(Value(row, PosQField).number);
}
int UltraTreeClass::GetSectionID(int row) const {
    return int(Value(row, SectionIDField).number);
}
int UltraTreeClass::GetOrder(int row) const {
    return int(Value(row, OrderField).number);
}
std::string UltraTreeClass::GetPosition(int row) const {
    return Value(row, PositionField).text;
}

// Signs are dropped because a closed node's level is negative. With levels 1, 2, 3, 2, the parent
// of row 4 is row 1: rows 3 and 2 are passed over since their levels are not below 2.
int UltraTreeClass::ParentRow(int row) const {
    const int level = std::abs(GetLevel(row));
    for (int above = row - 1; above >= 1; --above)
        if (std::abs(GetLevel(above)) < level)
            return above;
    return 0;
}

TreeSection* UltraTreeClass::Section(int id) const {
    if (id < 1 || id > int(setQ_.size()))
        return nullptr;
    return setQ_[std::size_t(id - 1)].S;
}

TreeSection* UltraTreeClass::SectionOf(int row) const {
    return Section(GetSectionID(row));
}

int UltraTreeClass::CurrentRow() const {
    return host_->SelectedRow();
}

// ---- position sets and the register of opened nodes ----

int UltraTreeClass::NewPositionSet(const std::vector<std::string>& set) {
    // The counter goes on even after pql_ is cleared, so a number left from before a refresh
    // cannot match a new set.
    pql_[++pqItem_] = set;
    return pqItem_;
}

std::vector<std::string> UltraTreeClass::PositionSet(int posQ) const {
    auto it = pql_.find(posQ);
    return it == pql_.end() ? std::vector<std::string>{} : it->second;
}

void UltraTreeClass::ReleaseSet(int posQ) {
    if (posQ)
        pql_.erase(posQ);
}

// Finds the register entry of an opened node. Section and position are enough for most sections,
// but a view node must also match by position set, either by its live number or by equal content.
// The lookup can change the entry it finds, and a view node with set number 0 is not found.
std::vector<UltraTreeClass::ENQRow>::iterator UltraTreeClass::FindRegister(int section, const std::string& position,
                                                                           int posQ) {
    const bool view = Section(section) && Section(section)->MyType == SectionType::View;
    for (auto it = enq_.begin(); it != enq_.end(); ++it) {
        if (it->SectionID != section || it->Position != position)
            continue;
        if (!view)
            return it;
        if (posQ && it->PQItem == posQ)
            return it;
        if (posQ && !it->PQ.empty() && it->PQ == PositionSet(posQ)) {
            // Known again: the row follows the node's live set from now on.
            it->PQItem = posQ;
            it->PQ.clear();
            return it;
        }
    }
    return enq_.end();
}

// Section, position and set are read from the queue, not from the buffer, so the row must already
// be stored there. A node already known is not entered twice.
void UltraTreeClass::EnterRegister(int row) {
    const int section = GetSectionID(row);
    const std::string position = GetPosition(row);
    const int posQ = GetPosQ(row);
    if (FindRegister(section, position, posQ) == enq_.end())
        enq_.push_back(ENQRow{section, position, {}, posQ});
}

void UltraTreeClass::DropRegister(int row) {
    auto it = FindRegister(GetSectionID(row), GetPosition(row), GetPosQ(row));
    if (it != enq_.end())
        enq_.erase(it);
}

// Replaces set numbers by the sets themselves before pql_ is emptied. The rows read next get new
// numbers, and FindRegister recognises a view node by comparing contents.
void UltraTreeClass::UnbindRegister() {
    for (ENQRow& row : enq_)
        if (row.PQItem) {
            row.PQ = PositionSet(row.PQItem);
            row.PQItem = 0;
        }
    pql_.clear();
}

// ---- loading ----

void UltraTreeClass::AddNodes(TreeSection& section, int level) {
    // A recursive read of the same section below these nodes reuses its loading queue.
    std::vector<LoadRow> rows;
    rows.swap(section.LQ);
    auto* view = dynamic_cast<ViewSection*>(&section);
    for (const LoadRow& row : rows) {
        // Start empty, or fields that this record does not fill would keep the values of the row
        // before.
        buffer_ = {};
        if (section.P_TryReget(row.Position, false) != 0)
            continue; // gone since it was read
        const int before = section.Order;
        // SetNode takes the order from the section, so the section briefly carries the order this
        // record was read in.
        section.Order = row.Order;
        const int posQ = view ? NewPositionSet(view->PositionSet()) : 0;
        SetNode(section, level, row.Position, posQ);
        InsertBuffer();
        section.Order = before;
        const int answer = TakeChildren(loadIndex_, false);
        if (answer == LoadFailed)
            return;
        // The node was removed again for having no children. Stepping back from 5 to 4 lets the
        // next record be inserted at row 5 and leaves no gap.
        if (answer == LoadSkip)
            --loadIndex_;
    }
}

// Finds out whether the node has children and marks its row to match. The reads answer 1 for
// children now in the queue, -1 for children that exist but were not read, and 0 for none; -1 is
// stored as a negative level. A deferred call only tests and queues the node in expQ_, an
// immediate call reads one level of children.
int UltraTreeClass::TakeChildren(int row, bool immediate) {
    Get(row);
    TreeSection* section = SectionOf(row);
    if (!section)
        return LoadKeep;
    const int savedOrder = section->Order;
    const int level = std::abs(Level());
    const bool registered = FindRegister(section->SectionID, Position(), GetPosQ(row)) != enq_.end();
    int children;
    // ExpandNode enters the row in the register before calling, so opening a node takes this
    // branch even when Explode is off and LoadDepth is 0.
    if (Explode || level < LoadDepth || registered) {
        if (immediate) {
            children = ReadChildSections(row, 0);
            if (!registered && children != LoadFailed)
                EnterRegister(row);
        } else {
            children = ReadChildSections(row, TestMode);
            if (children != 0 && children != LoadFailed) {
                // Opened by the redisplay step, lowest rows first, so the rows still waiting keep their numbers.
                const int waiting = row + section->NodeOffset;
                expQ_.insert(std::upper_bound(expQ_.begin(), expQ_.end(), waiting, std::greater<int>()), waiting);
            }
        }
    } else {
        children = ReadChildSections(row, TestMode);
    }
    if (children == LoadFailed)
        return LoadFailed;
    if (children == 0) {
        // The register entry is looked up through the row's fields, so it has to go before the row
        // is removed.
        DropRegister(row);
        if (section->ExcludeChildless) {
            ReleaseSet(GetPosQ(row));
            Remove(row);
            return LoadSkip;
        }
    }
    // Reading the children reused the buffer and, in a recursive view, may have changed the
    // section's order. Both are brought back before the row is formatted and stored; its number
    // still holds because children are inserted below it.
    Get(row);
    section->Order = savedOrder;
    section->TakeFormat(level, children == 1, children == -1, children == 0);
    SetLevel(children == -1 ? -level : level);
    Put(row);
    return LoadKeep;
}

int UltraTreeClass::LoadChild(SetRow& child, int level, int flags) {
    return child.S->LoadSection(level, flags);
}

// Reads the linked child sections below a row, or with TestMode only until one proves to have
// something to show. Answers 1, -1 or 0 as TakeChildren expects, or LoadFailed. After a real read
// loadIndex_ stands at the end of the rows added.
int UltraTreeClass::ReadChildSections(int row, int flag) {
    Get(row);
    TreeSection* section = SectionOf(row);
    if (!section)
        return 0;
    const int ownID = section->SectionID;
    if (SetQ(ownID).CHQ.empty())
        return 0;
    if ((flag & TestMode) && section->AssumeChildren)
        return -1;
    const int savedLoad = loadIndex_;
    loadIndex_ = row;
    const int level = std::abs(Level());
    int answer = 0;
    const std::vector<Link> links = SetQ(ownID).CHQ;
    for (const Link& link : links) {
        SetRow& child = SetQ(link.ChildID);
        setCurrent_ = child.ID;
        const bool recursive = child.ID == ownID;
        // A view below itself shows its header again only if the header's Recur is set.
        const bool header = child.HasHeader && (!recursive || child.HdrMgr->Recur);
        // Taken before the section's rows go in, because the header is loaded after them and needs
        // the place of the first one.
        const int insertAt = loadIndex_ + 1;
        xq_.push_back(XQRow{row, insertAt});
        std::vector<runtime::DataFile::Snapshot> saved;
        const std::vector<runtime::DataFile*> files = recursive ? child.S->Files() : std::vector<runtime::DataFile*>{};
        // A recursive read uses the same files as the level above it. Their buffers are saved here
        // and put back afterwards, together with the view's order, range and filter, so the upper
        // level finds its own record again.
        for (runtime::DataFile* file : files)
            saved.push_back(file->saveBuffer());
        const int savedOrder = child.S->Order;
        const int savedOffset = child.S->NodeOffset;
        child.S->NodeOffset = header ? 1 : 0;
        // A header takes a level of its own. Below a node at level 1, records come at level 2, or
        // at level 3 with the header at level 2.
        const int status = child.S->LoadSection(level + (header ? 2 : 1), flag | (recursive ? RecursiveRead : 0));
        if (recursive) {
            for (std::size_t i = 0; i < files.size(); ++i)
                files[i]->restoreBuffer(saved[i]);
            child.S->Order = savedOrder;
            if (child.S->VM) {
                child.S->VM->SetSort(savedOrder);
                child.S->VM->ApplyRange();
                child.S->VM->ApplyFilter();
                child.S->VM->Reset();
            }
            child.S->NodeOffset = savedOffset;
        }
        xq_.pop_back();
        if (status == LoadFailed) {
            answer = LoadFailed;
            break;
        }
        // Any other status is an error that has not been reported yet. LoadFailed is handled above
        // without a message because FailLoad has already told the user.
        if (status != LoadKeep && status != LoadSkip) {
            FailLoad(*child.S, status);
            answer = LoadFailed;
            break;
        }
        if (flag & TestMode) {
            // A header alone counts as a child, since a real read places it even when the section
            // has no records.
            if (status == LoadKeep || header) {
                answer = -1;
                break;
            }
            continue;
        }
        if (status == LoadKeep)
            answer = 1;
        if (header) {
            setCurrent_ = child.Header;
            xq_.push_back(XQRow{row, insertAt});
            child.HdrMgr->LoadSection(level + 1, status == LoadKeep ? 1 : 0);
            xq_.pop_back();
            answer = 1;
        }
    }
    setCurrent_ = ownID;
    if (flag & TestMode)
        loadIndex_ = savedLoad;
    return answer;
}

void UltraTreeClass::FailLoad(TreeSection& section, int status) {
    // The window is closed by a posted event, so the current call still has to unwind: callers
    // pass LoadFailed upwards, and this flag ends the loop in Redisplay.
    failed_ = true;
    host_->Message("Status " + std::to_string(status) + " attempting to load " + section.FileName());
    host_->Message(ClosingWindowText);
    if (window_)
        window_->Post(ui::event::CloseWindow);
}

int UltraTreeClass::LoadRootSections() {
    host_->WaitCursor(true);
    int status = LoadKeep;
    for (SetRow& set : setQ_) {
        if (!isRecordSection(set.Type) || set.IsChild)
            continue;
        // Each root section starts at the end of the queue, so the roots follow one another in the
        // order they were added. The 0 pushed on xq_ says that its rows have no parent row.
        loadIndex_ = int(treeQ_->size());
        set.S->Order = set.S->ViewOrder;
        set.S->ShowProgress = true;
        const int insertAt = int(treeQ_->size()) + 1;
        xq_.push_back(XQRow{0, insertAt});
        set.S->NodeOffset = set.HasHeader ? 1 : 0;
        setCurrent_ = set.ID;
        status = set.S->LoadSection(RootLevel + 1, 0);
        xq_.pop_back();
        if (status != LoadKeep && status != LoadSkip) {
            if (status != LoadFailed)
                FailLoad(*set.S, status);
            status = LoadFailed;
            break;
        }
        if (set.HasHeader) {
            xq_.push_back(XQRow{0, insertAt});
            setCurrent_ = set.Header;
            set.HdrMgr->LoadSection(RootLevel, RecursiveRead);
            xq_.pop_back();
        }
    }
    host_->WaitCursor(false);
    return status;
}

// ---- refresh, expand, contract ----

void UltraTreeClass::RefreshTree(int mode, int fill) {
    // Called before anything is read or cleared, so an override still sees the old rows.
    TakeRefresh();
    if (!treeQ_->empty()) {
        // The place and the live position sets can be taken only while the old rows and pql_
        // exist, so both steps come before the clearing.
        if (mode & RefreshKeepPlace)
            RememberCurrent();
        if (mode & (RefreshExpandAll | RefreshContractAll))
            enq_.clear();
        UnbindRegister();
        treeQ_->clear();
        expQ_.clear();
        LoadDepth = fill;
    } else if (fill) {
        LoadDepth = fill;
    }
    if (mode & RefreshExpandAll)
        Explode = true;
    if (host_->Usable()) {
        // An empty section (the last one included) is no reason to stop; only a failed load is.
        if (LoadRootSections() == LoadFailed) {
            Explode = false;
            host_->ShowRows();
            return;
        }
        // Queued nodes must be opened first, because the remembered node may lie inside one of
        // them.
        Redisplay();
        if ((mode & RefreshKeepPlace) && !rsq_.empty())
            FindRemembered();
        if (SelectAfterRefresh) {
            host_->Focus();
            if (host_->SelectedRow() == 0 && !treeQ_->empty()) {
                host_->SelectRow(1);
                NewSelection();
            }
        }
    }
    TakeRefreshComplete();
}

void UltraTreeClass::Redisplay() {
    if (!expQ_.empty()) {
        host_->WaitCursor(true);
        host_->ShowProgress(true);
        host_->SetProgress(0);
        int done = 0;
        int shown = 0;
        while (!expQ_.empty() && !failed_) {
            const int row = expQ_.front();
            // Taken out before the call, since ExpandNode can put the node's own children in
            // front. Those have higher row numbers than the nodes still waiting, whose numbers
            // therefore stay right.
            expQ_.erase(expQ_.begin());
            ExpandNode(row, 0);
            ++done;
            // With 1 done and 3 waiting this gives 25. Newly queued children can lower the figure,
            // so only a rise is shown.
            const int percent = done * 100 / (done + int(expQ_.size()));
            if (percent > shown) {
                shown = percent;
                host_->SetProgress(percent);
            }
            host_->Yield();
        }
        expQ_.clear();
        host_->ShowProgress(false);
        host_->WaitCursor(false);
    }
    // Explode lasts for one run; left on, it would make every later expansion open whole branches.
    Explode = false;
    host_->ShowRows();
}

// Opens one level below a row; deeper nodes that should be open wait in expQ_ until Redisplay.
// Flag 1 asks for the whole branch: an open node is closed and read anew, and Explode stays on
// until Redisplay resets it. With flag 0 an open node is left as it is.
void UltraTreeClass::ExpandNode(int row, int flag) {
    if (row < 1 || row > int(treeQ_->size()))
        return;
    Get(row);
    TreeSection* section = SectionOf(row);
    if (!section || section->MyType == SectionType::Footer)
        return;
    const int level = std::abs(Level());
    // A header has no child sections to read here, so opening it only changes its level, look and
    // register entry.
    if (section->MyType == SectionType::Header) {
        SetLevel(level);
        section->TakeFormat(level, true, false, false);
        Put(row);
        EnterRegister(row);
        return;
    }
    const bool open = row < int(treeQ_->size()) && std::abs(GetLevel(row + 1)) > level;
    if (open) {
        if (flag != 1)
            return;
        ContractNode(row, 0);
        Get(row);
    }
    SetLevel(level);
    Put(row);
    EnterRegister(row);
    if (flag == 1)
        Explode = true;
    // Children are selected by linking fields of the parent's record, so the section is brought to
    // this row before they are read.
    SyncNode(row);
    TakeChildren(row, true);
}

// Closes a node and removes the rows below it down to the next row at its own level or higher.
// With levels 1, 2, 3, 2, 1, closing row 1 removes rows 2 to 4. Flag 1 also forgets which nodes
// below were open; flag 0 keeps them registered so they open again later.
void UltraTreeClass::ContractNode(int row, int flag) {
    if (row < 1 || row > int(treeQ_->size()))
        return;
    Get(row);
    const int level = std::abs(Level());
    SetLevel(-level);
    Put(row);
    DropRegister(row);
    while (row < int(treeQ_->size()) && std::abs(GetLevel(row + 1)) > level) {
        // The index does not move, because each removal brings the next row up to the same place.
        const int below = row + 1;
        setCurrent_ = GetSectionID(below);
        const int posQ = GetPosQ(below);
        // The lookup may compare the row's position set, so it must come before that set is
        // released.
        auto it = FindRegister(GetSectionID(below), GetPosition(below), posQ);
        if (it != enq_.end()) {
            if (flag == 1) {
                enq_.erase(it);
                ReleaseSet(posQ);
            } else if (posQ && it->PQItem == posQ) {
                // Kept so the node opens again with its parent: it keeps the positions it stood at.
                it->PQ = PositionSet(posQ);
                it->PQItem = 0;
                ReleaseSet(posQ);
            }
        } else {
            ReleaseSet(posQ);
        }
        Remove(below);
    }
    SyncNode(row);
    Get(row);
    if (TreeSection* section = SectionOf(row))
        section->TakeFormat(-level, false, true, false);
    Put(row);
}

void UltraTreeClass::RefreshNode(int row) {
    if (row < 1 || row > int(treeQ_->size()))
        return;
    // Flag 0 keeps the register entries of open nodes below, so Redisplay can bring the branch
    // back as it stood.
    ContractNode(row, 0);
    ExpandNode(row, 0);
    Redisplay();
}

void UltraTreeClass::SyncNode(int row) {
    if (TreeSection* section = SectionOf(row))
        section->P_SyncTreeSection(row, 0);
}

// ---- remembering the current node ----

void UltraTreeClass::RememberCurrent() {
    int row = host_->SelectedRow();
    const int size = int(treeQ_->size());
    // A selection above the visible part moves to the first visible row: with none selected, a
    // scroll offset of 20 and 100 rows, row 21 is used. The inner min keeps the lower bound from
    // passing the size, as clamp requires.
    row = std::clamp(row, std::min(size, host_->ScrollOffset() + 1), size);
    if (row < 1)
        return;
    ListItem = row - host_->ScrollOffset();
    rsq_.clear();
    for (;;) {
        // Parents are put in front, so the list runs from the topmost node down to the current
        // one, the order in which FindRemembered meets them.
        rsq_.insert(rsq_.begin(), ENQRow{GetSectionID(row), GetPosition(row), {}, 0});
        const SetRow& set = SetQ(GetSectionID(row));
        const int parent = ParentRow(row);
        if ((set.IsChild || set.Type == SectionType::Header) && parent > 0 && std::abs(GetLevel(row)) > 1) {
            row = parent;
            continue;
        }
        break;
    }
}

void UltraTreeClass::FindRemembered() {
    int from = 1;
    int found = 0;
    bool lastFound = false;
    // Each search starts below the last match, so a record shown under several parents is found
    // under the right one. A missing parent does not stop the search; only the last entry, the
    // node itself, decides whether the place was found.
    for (const ENQRow& wanted : rsq_) {
        lastFound = false;
        for (int row = from; row <= int(treeQ_->size()); ++row)
            if (GetSectionID(row) == wanted.SectionID && GetPosition(row) == wanted.Position) {
                found = row;
                from = row + 1;
                lastFound = true;
                break;
            }
    }
    rsq_.clear();
    if (treeQ_->empty())
        return;
    if (!lastFound) {
        host_->Message(LostNodeText);
        found = 1;
        ListItem = 1;
    }
    host_->SelectRow(found);
    // Puts the node back at its old height in the list: row 30 with ListItem 5 gives offset 25.
    // Row 3 would give -2, so 0 is used.
    host_->SetScrollOffset(std::max(0, found - ListItem));
    CurrentChoice = found;
}

} // namespace treelist
