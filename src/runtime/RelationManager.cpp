/*
 * Opens a file together with its related files and carries deletes and key changes from a parent
 * row into child rows. Each manager holds a list of relations, and the recursion runs through the
 * managers those point to: Delete calls DeleteSecondary on each child, Update reaches
 * UpdateSecondary through cascadeUpdates, and both visit the child rows with walkChildren. One
 * DeleteRun travels along with the transaction and the counters. The place that detects a failure
 * inside the cascade rolls back and reports it, and the callers above pass its level on. Init must
 * come before relations are added, because their field names are resolved through the
 * declarations.
 */
#include "runtime/RelationManager.h"

#include "runtime/FixedText.h"
#include "runtime/Transaction.h"

#include <algorithm>
#include <atomic>

namespace runtime {

namespace {

constexpr std::string_view DeleteSection = "RelationManager.Delete";
constexpr std::string_view SecondarySection = "RelationManager.DeleteSecondary";
constexpr std::string_view StateKey = "State";
constexpr std::string_view DepthKey = "Depth";
// Relations nested deeper than this can only be a cycle; the delete is refused rather than left half done.
constexpr int NestingLimit = 100;
// What a row handler of walkChildren answers to end the walk without failing it.
constexpr int StopWalk = -1;

std::atomic<DeleteTrace*> traceSink{nullptr};

void trace(std::string_view section, std::string_view state) {
    // The pointer is loaded once, so the sink that was tested is the sink that is called even if
    // SetTrace runs in between.
    if (DeleteTrace* sink = traceSink.load())
        sink->write(section, StateKey, state);
}

void traceDepth(int depth) {
    if (DeleteTrace* sink = traceSink.load())
        sink->write(SecondarySection, DepthKey, std::to_string(depth));
}

// A field's value as text, for comparing and copying between fields of different files.
std::string valueText(const FileDeclaration& decl, const void* record, std::size_t field) {
    RecordBuffer buffer(decl, const_cast<void*>(record));
    // Numbers become decimal text, so a 16-bit 5 in one file equals a 32-bit 5 in another, and
    // copying between them needs no case for each pair of types.
    return isText(decl.fields[field].type) ? std::string(buffer.text(field)) : std::to_string(buffer.integer(field));
}

} // namespace

// The sink is shared by all managers and not owned; it must stay alive until another pointer, or
// null, is set.
void RelationManager::SetTrace(DeleteTrace* trace) {
    traceSink.store(trace);
}

// Init forgets the relations added earlier, so AddRelation and AddParent have to follow it.
void RelationManager::Init(FileManager& me, bool useLogout) {
    me_ = &me;
    UseLogout = useLogout;
    relations_.clear();
}

void RelationManager::Kill() {
    if (me_)
        me_->Kill();
    relations_.clear();
}

void RelationManager::AddRelation(RelationManager& child, int childKey, const Links& links, RelationMode update,
                                  RelationMode remove) {
    // The links must name the leading parts of childKey, without gaps: walkChildren fills the
    // linked fields and sets the parts from links.size() onward to their lowest value. The child
    // needs its own Init first, since its declaration is consulted here.
    Relation relation{this, &child, true, childKey, {}, update, remove};
    for (const auto& [parentField, childField] : links)
        relation.links.emplace_back(static_cast<std::size_t>(me_->Declaration().fieldIndex(parentField)),
                                    static_cast<std::size_t>(child.Me().Declaration().fieldIndex(childField)));
    relations_.push_back(std::move(relation));
}

void RelationManager::AddParent(RelationManager& parent) {
    // The key of -1 is never used as an index, because the update and delete paths test the child
    // flag first; only related() follows a parent entry.
    relations_.push_back({this, &parent, false, -1, {}, RelationMode::None, RelationMode::None});
}

void RelationManager::related(std::vector<RelationManager*>& all) {
    // Being in the list already ends the recursion, which is what stops it when a parent and a
    // child point at each other. This manager comes before the files it leads to.
    if (std::find(all.begin(), all.end(), this) != all.end())
        return;
    all.push_back(this);
    for (const Relation& relation : relations_)
        relation.other->related(all);
}

int RelationManager::Open() {
    std::vector<RelationManager*> all;
    related(all);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (int level = all[i]->me_->Open(); level != Level::Benign) {
            // Undoes the opens made so far, last first, leaving out the one that failed: if the
            // third file fails, i is 2 and files 1 and 0 are closed.
            while (i-- > 0)
                all[i]->me_->Close();
            return level;
        }
    }
    return Level::Benign;
}

std::vector<FileManager*> RelationManager::Managers() {
    std::vector<RelationManager*> all;
    related(all);
    std::vector<FileManager*> managers;
    for (RelationManager* manager : all)
        managers.push_back(manager->me_);
    return managers;
}

int RelationManager::Close() {
    std::vector<RelationManager*> all;
    related(all);
    for (RelationManager* manager : all)
        manager->me_->Close();
    return Level::Benign;
}

void RelationManager::SetQuickScan(bool on) {
    std::vector<RelationManager*> all;
    related(all);
    for (RelationManager* manager : all)
        if (manager->me_->File().isOpen())
            manager->me_->File().send(on ? "QUICKSCAN=on" : "QUICKSCAN=off");
}

void RelationManager::touchedBy(bool remove, std::vector<DataFile*>& files, std::set<RelationManager*>& seen) {
    // The set ends cycles and keeps a file from being listed twice when several relations lead to
    // it.
    if (!seen.insert(this).second)
        return;
    files.push_back(&me_->File());
    for (const Relation& relation : relations_) {
        if (!relation.child)
            continue;
        // Children under Restrict or None add no file, since their rows are not written.
        RelationMode mode = remove ? relation.remove : relation.update;
        if (mode == RelationMode::Cascade)
            relation.other->touchedBy(remove, files, seen);
        else if (mode == RelationMode::Clear)
            relation.other->touchedBy(false, files, seen); // cleared rows carry the change to their children
    }
}

bool RelationManager::linksChanged(const Relation& relation, const void* before, const void* after) const {
    // The child's key decides whether case counts: under a key that ignores case, changing "Smith"
    // to "SMITH" is no change, and the children keep their spelling.
    const KeyDecl& key = relation.other->Me().Declaration().keys[std::size_t(relation.key)];
    for (const auto& [parentField, childField] : relation.links)
        if (RecordBuffer::compare(me_->Declaration(), before, after, parentField, key.noCase()) != 0)
            return true;
    return false;
}

// On the child: the linking fields take the parent's values (or are cleared).
void RelationManager::copyLinks(const Relation& relation, const void* parentRecord, bool clear) {
    // With clear set, parentRecord is not read and may be null, as DeleteSecondary passes it.
    const RecordBuffer buffer = me_->Buffer();
    for (const auto& [parentField, childField] : relation.links) {
        if (clear)
            buffer.clear(childField);
        else
            buffer.setText(childField, valueText(relation.owner->Me().Declaration(), parentRecord, parentField));
    }
}

// On the child: whether the buffer's linking fields equal the parent's, compared as the child's key compares them.
bool RelationManager::linksMatch(const Relation& relation, const void* parentRecord) const {
    const FileDeclaration& parent = relation.owner->Me().Declaration();
    const FileDeclaration& child = me_->Declaration();
    const bool noCase = child.keys[std::size_t(relation.key)].noCase();
    for (const auto& [parentField, childField] : relation.links) {
        const std::string a = valueText(parent, parentRecord, parentField);
        // The child side is whatever row the file's buffer holds now, so this is meaningful only
        // right after a row was read.
        const std::string b = valueText(child, me_->File().record(), childField);
        if (isText(child.fields[childField].type) ? (noCase ? compareNoCase(a, b) : compareClipped(a, b)) != 0 : a != b)
            return false;
    }
    return true;
}

// The transaction is rolled back before Throw reports the error, and the level Throw answers
// becomes the result of the whole chain of callers.
int RelationManager::failWith(int message, DeleteRun& run) {
    me_->SetError(message);
    run.transaction->rollback();
    return me_->Throw();
}

// On the child: reads the rows whose key starts with the parent's linking values and hands each to onRow, until
// onRow answers a failure; the child's buffer is put back afterwards.
int RelationManager::walkChildren(const Relation& relation, const void* parentRecord, DeleteRun& run,
                                  const std::function<int()>& onRow) {
    DataFile& file = me_->File();
    // With cyclic relations a walk may come back to a file that an outer walk is still working on;
    // the snapshot gives the outer one its row back.
    const DataFile::Snapshot saved = file.saveBuffer();
    file.clear();
    copyLinks(relation, parentRecord, false);
    const KeyDecl& key = me_->Declaration().keys[std::size_t(relation.key)];
    // The parts behind the links start at their lowest value, so the position falls before the
    // first matching row. With a two-part key and one link of value 7, the walk starts at (7,
    // lowest), visits (7, 1) and (7, 2), and ends on reading (8, 1).
    for (std::size_t part = relation.links.size(); part < key.count; ++part)
        me_->Buffer().clear(me_->Declaration().partField(key.parts[part]), Fill::Low);
    int result = Level::Benign;
    // The count rises on entry and falls again on every way out, so it measures the current depth
    // and not the number of walks. The 101st nested walk is refused before it reads a row.
    if (++run.nesting > NestingLimit) {
        MessageContext context = me_->Context();
        context.error = {ErrorCode::DriverError, 0, "the relations nest more than 100 files deep"};
        run.transaction->rollback();
        result = me_->Errors().Throw(Msg::DeleteError, context);
    } else if (file.setFromBuffer(relation.key) != ErrorCode::NoError) {
        result = failWith(Msg::ReadError, run);
    }
    while (result == Level::Benign) {
        // These trace lines are also written when Update does the walking, not just Delete.
        trace(SecondarySection, "1455");
        ErrorCode code = file.next();
        if (code != ErrorCode::NoError && code != ErrorCode::RecordNotAvailable) {
            result = failWith(Msg::ReadError, run);
            break;
        }
        trace(SecondarySection, "1464");
        // Rows come in key order, so the first one with other linking values means that no
        // matching row follows.
        if (code == ErrorCode::RecordNotAvailable || !linksMatch(relation, parentRecord))
            break;
        trace(SecondarySection, "1468");
        result = onRow();
    }
    --run.nesting;
    file.restoreBuffer(saved);
    // A handler that merely wanted to stop has not failed, so its answer turns into success here
    // and does not reach the callers.
    return result == StopWalk ? Level::Benign : result;
}

int RelationManager::cascadeUpdates(const void* before, const void* after, DeleteRun& run) {
    for (const Relation& relation : relations_) {
        // Links that did not change end the cascade along this relation, so an edit to other
        // fields causes no child walk.
        if (!relation.child || relation.update == RelationMode::None || !linksChanged(relation, before, after))
            continue;
        if (int result = relation.other->UpdateSecondary(relation, before, after, relation.update, run);
            result != Level::Benign)
            return result;
    }
    return Level::Benign;
}

int RelationManager::DeleteSecondary(const Relation& relation, const void* parentRecord, RelationMode mode,
                                     DeleteRun& run) {
    trace(SecondarySection, "1446");
    DataFile& file = me_->File();
    trace(SecondarySection, "1451");
    int result = walkChildren(relation, parentRecord, run, [&]() -> int {
        switch (mode) {
        case RelationMode::Restrict:
            trace(SecondarySection, "1471");
            // One matching row is enough to refuse: the first one rolls back whatever the delete
            // has already done in other files.
            return failWith(Msg::RestrictDelete, run);
        case RelationMode::Clear: {
            trace(SecondarySection, "1480");
            // The row is copied as it was read, because copyLinks is about to overwrite the buffer
            // and the children can only be found by the old values.
            const std::vector<unsigned char> before = file.position().record;
            copyLinks(relation, nullptr, true);
            // The grandchildren follow before this row is written, so one that restricts the
            // change stops it first.
            if (int level = cascadeUpdates(before.data(), file.record(), run); level != Level::Benign)
                return level;
            return file.put() == ErrorCode::NoError ? Level::Benign : failWith(Msg::PutError, run);
        }
        case RelationMode::Cascade:
            trace(SecondarySection, "1488");
            // The depth counts cascade steps for the trace only: cutting the cascade after a number of steps would
            // leave the rows reached after it without their own children deleted.
            for (const Relation& grandchild : relations_) {
                if (!grandchild.child || grandchild.remove == RelationMode::None)
                    continue;
                // Depth is never lowered on the way back, so it counts steps and not levels: two
                // child rows with one grandchild relation trace 1 and then 2.
                traceDepth(++run.depth);
                if (int level = grandchild.other->DeleteSecondary(grandchild, file.record(), grandchild.remove, run);
                    level != Level::Benign)
                    return level;
            }
            // The row goes last: its linking values, still in the buffer, are what the walks
            // through its own children search by.
            return file.erase() == ErrorCode::NoError ? Level::Benign : failWith(Msg::DeleteError, run);
        case RelationMode::None:
            break;
        }
        return StopWalk;
    });
    trace(SecondarySection, "1510");
    return result;
}

int RelationManager::UpdateSecondary(const Relation& relation, const void* before, const void* after, RelationMode mode,
                                     DeleteRun& run) {
    DataFile& file = me_->File();
    // The walk searches by the old values, since the child rows still carry them; the new ones are
    // written row by row.
    return walkChildren(relation, before, run, [&]() -> int {
        if (mode == RelationMode::Restrict)
            return failWith(Msg::RestrictUpdate, run);
        if (mode == RelationMode::None)
            return StopWalk;
        // Keeps the old row for the next level down, which needs both states to see which of its
        // links changed.
        const std::vector<unsigned char> row = file.position().record;
        copyLinks(relation, after, mode == RelationMode::Clear);
        if (int level = cascadeUpdates(row.data(), file.record(), run); level != Level::Benign)
            return level;
        ErrorCode code = file.put();
        // A new linking value may collide with an existing unique key, so that case gets its own
        // message.
        if (code == ErrorCode::NoError)
            return Level::Benign;
        return failWith(code == ErrorCode::DuplicateKey ? Msg::DuplicateKey : Msg::PutError, run);
    });
}

int RelationManager::beginTransaction(Transaction& transaction, bool remove) {
    // Without UseLogout no transaction is begun, and the caller goes on as if it had been.
    if (!UseLogout)
        return Level::Benign;
    std::vector<DataFile*> files;
    std::set<RelationManager*> seen;
    touchedBy(remove, files, seen);
    if (transaction.begin(files, LockWaitSeconds) == ErrorCode::NoError)
        return Level::Benign;
    MessageContext context = me_->Context();
    context.error = transaction.error();
    std::vector<RelationManager*> all;
    related(all);
    // Puts the name of the file that could not be taken into the message, which would otherwise
    // name this manager's file.
    for (RelationManager* manager : all)
        if (&manager->Me().File() == transaction.failedFile())
            context.file = manager->Me().DisplayName();
    return me_->Errors().Throw(Msg::LogoutError, context);
}

int RelationManager::Delete(bool query) {
    trace(DeleteSection, "1375");
    // The question stands outside the loop, so a retry does not ask for confirmation again.
    if (query && me_->Errors().Message(Msg::ConfirmDelete, me_->Context()) != Button::Yes)
        return Level::Notify;
    trace(DeleteSection, "1378");
    while (true) {
        DataFile& file = me_->File();
        // The position is noted before the files are opened and the transaction begins, so that
        // reget can fetch this same row once it has begun.
        const Position noted = file.position();
        if (int level = Open(); level != Level::Benign)
            return level;
        trace(DeleteSection, "1278");
        trace(DeleteSection, "1280");
        Transaction transaction;
        DeleteRun run{&transaction};
        trace(DeleteSection, "1284");
        int result = beginTransaction(transaction, true);
        if (result == Level::Benign) {
            trace(DeleteSection, "1290");
            trace(DeleteSection, "1292");
            // The row may have been deleted elsewhere since it was read: nothing has changed yet, so this
            // attempt simply fails.
            if (file.reget(noted) != ErrorCode::NoError)
                result = failWith(Msg::DeleteError, run);
        }
        if (result == Level::Benign) {
            trace(DeleteSection, "1294");
            for (const Relation& relation : relations_) {
                trace(DeleteSection, "1297");
                if (!relation.child || relation.remove == RelationMode::None)
                    continue;
                trace(DeleteSection, "1299");
                // Each direct child starts its count afresh, so the trace shows steps within one
                // relation and not across the whole delete.
                run.depth = 0;
                traceDepth(0);
                if (int level = relation.other->DeleteSecondary(relation, file.record(), relation.remove, run);
                    level != Level::Benign) {
                    // A failure among the children has already been rolled back and reported, so
                    // the delete ends here without offering a retry.
                    Close();
                    return level;
                }
            }
            trace(DeleteSection, "1303");
            if (file.erase() != ErrorCode::NoError) {
                result = failWith(Msg::DeleteError, run);
                trace(DeleteSection, "1310");
            } else {
                trace(DeleteSection, "1311");
                // The commit's error is held by the transaction, so it is copied into the message
                // context before it is reported.
                if (transaction.commit() != ErrorCode::NoError) {
                    MessageContext context = me_->Context();
                    context.error = transaction.error();
                    result = me_->Errors().Throw(Msg::DeleteError, context);
                }
            }
        }
        trace(DeleteSection, "1317");
        Close();
        if (result == Level::Benign)
            return Level::Benign;
        // Failures to begin, to read the row again, to erase or to commit arrive here; Yes repeats
        // the attempt with a new transaction and fresh counters.
        if (me_->Errors().Message(Msg::RetryDelete, me_->Context()) != Button::Yes)
            return Level::Notify;
    }
}

int RelationManager::Update() {
    DataFile& file = me_->File();
    // This is the row as last read, while the buffer holds the edited values; the difference
    // between them tells which links changed. It is empty when there is no such row, and then
    // nothing is carried.
    const std::vector<unsigned char> before = file.position().record;
    bool carried = false;
    for (const Relation& relation : relations_)
        carried = carried || (relation.child && relation.update != RelationMode::None && !before.empty() &&
                              linksChanged(relation, before.data(), file.record()));
    // With no child affected, the file manager's own Update does the work, without opening related
    // files or starting a transaction.
    if (!carried)
        return me_->Update();
    if (int level = Open(); level != Level::Benign)
        return level;
    Transaction transaction;
    DeleteRun run{&transaction};
    int result = beginTransaction(transaction, false);
    // The children are changed before the parent row is written, so a Restrict child refuses while
    // the parent is still untouched.
    if (result == Level::Benign)
        result = cascadeUpdates(before.data(), file.record(), run);
    // TryUpdate leaves the reporting to this code, which lets the rollback come before Throw.
    if (result == Level::Benign && me_->TryUpdate() != Level::Benign) {
        transaction.rollback();
        result = me_->Throw();
    }
    if (result == Level::Benign && transaction.commit() != ErrorCode::NoError) {
        MessageContext context = me_->Context();
        context.error = transaction.error();
        result = me_->Errors().Throw(Msg::PutError, context);
    }
    // Pairs with the Open above on success and failure alike; unlike Delete, a failed Update
    // returns its level without asking for a retry.
    Close();
    return result;
}

} // namespace runtime
