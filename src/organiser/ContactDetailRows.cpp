/*
 * Reads and rewrites a contact's rows through the one CONTACTDETAILS record buffer: key values go
 * into it, the file call uses them, and the row read comes back in it. Changes to single rows go
 * through fetch, which must succeed before the buffer is altered or the row erased. Moves and
 * renumbering take a list of the current numbers, have a plan made from it and let apply carry
 * that out in one transaction. Rows puts the caller's record back when it ends, whereas Add and
 * fetch leave their own row in the buffer.
 */
#include "organiser/ContactDetailRows.h"

#include "runtime/FixedText.h"
#include "runtime/Transaction.h"
#include "scripting/ScriptWords.h"

namespace organiser {

namespace {

namespace message = scripts::message;

constexpr std::string_view SwapErrorKey = "ContactDetails, CDT:K_Contact";
constexpr std::string_view SwapErrorClient = "Key Field CDT:ClientID = ";
constexpr std::string_view SwapErrorSequence = "Key Field CDT:Sequence = ";

// Keeps the caller's record in the buffer across a walk.
class KeptRecord {
public:
    explicit KeptRecord(data::CONTACTDETAILS& record) : record_(record), kept_(record) {}
    // Writing back in the destructor covers each way out of the walk, the early return included.
    ~KeptRecord() { record_ = kept_; }
    KeptRecord(const KeptRecord&) = delete;
    KeptRecord& operator=(const KeptRecord&) = delete;

private:
    data::CONTACTDETAILS& record_;
    data::CONTACTDETAILS kept_;
};

} // namespace

// The parts are parted by a lone CR. For client 7 and sequence 3 the key lines end in
// "CDT:ClientID = 7" and "CDT:Sequence = 3".
std::string DetailSwapErrorText(std::string_view error, std::int32_t clientId, std::int32_t sequence,
                                std::string_view section) {
    return std::string(message::RecordSwapError) + "\r" + std::string(error) + "\r" + std::string(SwapErrorKey) + "\r" +
           std::string(SwapErrorClient) + std::to_string(clientId) + "\r" + std::string(SwapErrorSequence) +
           std::to_string(sequence) + "\r" + std::string(message::SwapErrorSection) + std::string(section) + "\r";
}

std::vector<data::CONTACTDETAILS> ContactDetailRows::Rows(std::int32_t clientId) {
    std::vector<data::CONTACTDETAILS> rows;
    data::CONTACTDETAILS& row = files_.record<data::CONTACTDETAILS>();
    // Must come before the buffer is cleared below, since it copies what the caller had there.
    KeptRecord kept(row);
    runtime::DataFile& file = files_.File<data::CONTACTDETAILS>();
    // With Sequence left at 0 the starting key sorts before the contact's first row, which has
    // number 1 or higher.
    row = {};
    row.ClientID = clientId;
    if (file.setFromBuffer(data::CONTACTDETAILS::K_Contact) != runtime::ErrorCode::NoError)
        return rows;
    // next() fills the buffer that row refers to, so the test looks at the record just read. The
    // walk ends at the first row of another contact or at the end of the file.
    while (file.next() == runtime::ErrorCode::NoError && row.ClientID == clientId)
        rows.push_back(row);
    return rows;
}

// A finished list of numbers, so callers can erase or renumber rows without disturbing a walk that
// is still reading them.
std::vector<data::LONG> ContactDetailRows::sequences(std::int32_t clientId) {
    std::vector<data::LONG> numbers;
    for (const data::CONTACTDETAILS& row : Rows(clientId))
        numbers.push_back(row.Sequence);
    return numbers;
}

std::int32_t ContactDetailRows::Add(std::int32_t clientId, std::string_view label, std::string_view value) {
    data::CONTACTDETAILS& row = files_.record<data::CONTACTDETAILS>();
    // Clearing the whole record keeps values of an earlier row out of the new one. Sequence stays
    // 0 here and is read back after the insert, which is where the number comes from.
    row = {};
    row.ClientID = clientId;
    runtime::setText(row.DataLabel, label);
    runtime::setText(row.DataValue, value);
    if (files_.Access<data::CONTACTDETAILS>().TryInsert() != runtime::Level::Benign)
        return 0;
    return row.Sequence;
}

// Loads the row with exactly this key into the buffer. Both key fields are overwritten even when
// no such row is found, so the buffer is no longer the caller's record after a failure.
bool ContactDetailRows::fetch(std::int32_t clientId, std::int32_t sequence) {
    data::CONTACTDETAILS& row = files_.record<data::CONTACTDETAILS>();
    row.ClientID = clientId;
    row.Sequence = sequence;
    return files_.File<data::CONTACTDETAILS>().get(data::CONTACTDETAILS::K_Contact) == runtime::ErrorCode::NoError;
}

bool ContactDetailRows::Change(std::int32_t clientId, std::int32_t sequence, std::string_view label,
                               std::string_view value) {
    // Reading the row first lets Update write back its other fields unchanged.
    if (!fetch(clientId, sequence))
        return false;
    data::CONTACTDETAILS& row = files_.record<data::CONTACTDETAILS>();
    runtime::setText(row.DataLabel, label);
    runtime::setText(row.DataValue, value);
    return files_.Access<data::CONTACTDETAILS>().Update() == runtime::Level::Benign;
}

bool ContactDetailRows::Remove(std::int32_t clientId, std::int32_t sequence) {
    return fetch(clientId, sequence) && files_.File<data::CONTACTDETAILS>().erase() == runtime::ErrorCode::NoError;
}

void ContactDetailRows::RemoveAll(std::int32_t clientId) {
    runtime::DataFile& file = files_.File<data::CONTACTDETAILS>();
    runtime::Transaction transaction;
    // When the transaction cannot begin, nothing is deleted.
    if (transaction.begin({&file}, DetailLockWaitSeconds) != runtime::ErrorCode::NoError)
        return;
    // The numbers are collected once, before the first erase; a row that can no longer be fetched
    // is passed over.
    for (data::LONG sequence : sequences(clientId))
        if (fetch(clientId, sequence))
            file.erase();
    transaction.commit();
}

// Meant for a contact that has no rows yet: if its own row were the one stored last, its own
// labels would be added a second time.
int ContactDetailRows::CopyLabels(std::int32_t newClientId) {
    runtime::DataFile& file = files_.File<data::CONTACTDETAILS>();
    data::CONTACTDETAILS& row = files_.record<data::CONTACTDETAILS>();
    row = {};
    // The row stored last: one read backwards in file order.
    if (file.set(runtime::FileOrder) != runtime::ErrorCode::NoError || file.previous() != runtime::ErrorCode::NoError)
        return 0;
    std::vector<std::string> labels;
    // The buffer still holds the row stored last, and its ClientID picks the contact to copy from.
    // The labels are gathered before the first Add, because Add clears this buffer.
    for (const data::CONTACTDETAILS& source : Rows(row.ClientID))
        labels.emplace_back(runtime::text(source.DataLabel));
    int copied = 0;
    for (const std::string& label : labels)
        if (Add(newClientId, label, {}) != 0)
            ++copied;
    return copied;
}

bool ContactDetailRows::apply(ui::Dialogs& dialogs, std::int32_t clientId, const engine::SequencePlan& plan) {
    if (plan.changes.empty())
        return true;
    runtime::DataFile& file = files_.File<data::CONTACTDETAILS>();
    runtime::Transaction transaction;
    // Ends the transaction before the message is shown, so it is not held open while the user
    // reads. The error text is an argument and so is worked out before the rollback can change the
    // error state.
    auto fail = [&](std::string_view error, data::LONG sequence, engine::ChangeKind kind) {
        transaction.rollback();
        const std::string_view section =
            kind == engine::ChangeKind::Renumber ? message::SectionPutUpdSeq : message::SectionPutSwapOut;
        dialogs.message(DetailSwapErrorText(error, clientId, sequence, section), message::ErrorBangTitle);
        return false;
    };
    // Taking front() is allowed because an empty plan has already returned above.
    if (transaction.begin({&file}, DetailLockWaitSeconds) != runtime::ErrorCode::NoError)
        return fail(runtime::errorText(transaction.error().code), plan.changes.front().from, plan.changes.front().kind);
    data::CONTACTDETAILS& row = files_.record<data::CONTACTDETAILS>();
    // The changes must run in the plan's order, as each number has to be free before a row takes
    // it. A plan that brings row 3 to the top could be 3 to 4, 2 to 3, 1 to 2, 4 to 1; the last
    // step fetches the row under the number the first one gave it.
    for (const engine::SequenceChange& change : plan.changes) {
        if (!fetch(clientId, change.from))
            return fail(runtime::errorText(file.errorCode()), change.from, change.kind);
        row.Sequence = change.to;
        if (file.put() != runtime::ErrorCode::NoError)
            return fail(runtime::errorText(file.errorCode()), change.from, change.kind);
    }
    // By now the rows carry their new numbers, so a failed commit is reported with the last
    // change's target number.
    if (transaction.commit() != runtime::ErrorCode::NoError)
        return fail(runtime::errorText(transaction.error().code), plan.changes.back().to, plan.changes.back().kind);
    return true;
}

std::int32_t ContactDetailRows::Move(ui::Dialogs& dialogs, std::int32_t clientId, std::int32_t sequence,
                                     engine::MoveMode mode, std::int32_t insertAfterMark) {
    const engine::SequencePlan plan = engine::PlanSequenceMove(sequences(clientId), sequence, mode, insertAfterMark);
    // An empty plan counts as success, so landing is answered then too; after a failure the row
    // still stands on its old number.
    return apply(dialogs, clientId, plan) ? std::int32_t(plan.landing) : sequence;
}

void ContactDetailRows::Renumber(ui::Dialogs& dialogs, std::int32_t clientId, std::int32_t start) {
    apply(dialogs, clientId, engine::PlanSequenceRenumber(sequences(clientId), start));
}

} // namespace organiser
