#pragma once
// A contact's custom information: its CONTACTDETAILS rows, numbered 1 upwards within the contact. The contact
// form writes them at once (the list edits in place), so a new contact's rows exist before the contact does; the
// form deletes them again when the new contact is not saved.
//
// Moves keep the numbers unique at every moment (the moving row waits on a parking number one above the highest)
// and run in one transaction: a rewrite that fails shows the swap error and leaves the order as it was.

#include "common/SequenceOrder.h"
#include "data/QvFileSet.h"
#include "ui/Dialogs.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace organiser {

inline constexpr int DetailLockWaitSeconds = 5;

class ContactDetailRows {
public:
    // Over the thread's files; CONTACTDETAILS must be open.
    explicit ContactDetailRows(data::QvFileSet& files) : files_(files) {}

    // The contact's rows in order.
    std::vector<data::CONTACTDETAILS> Rows(std::int32_t clientId);
    // Adds a row after the contact's last one; answers its number (0 when the insert failed).
    std::int32_t Add(std::int32_t clientId, std::string_view label, std::string_view value);
    // Rewrites the label and value of a row; false when it is gone or the write failed.
    bool Change(std::int32_t clientId, std::int32_t sequence, std::string_view label, std::string_view value);
    bool Remove(std::int32_t clientId, std::int32_t sequence);
    // Deletes every row of the contact.
    void RemoveAll(std::int32_t clientId);

    // A new contact starts with the labels (values empty, in order) of the contact whose row was stored last.
    // Answers how many rows it got; inserts that fail are passed over.
    int CopyLabels(std::int32_t newClientId);

    // Moves the row; answers the number it stands on afterwards (its old one when nothing moved).
    std::int32_t Move(ui::Dialogs& dialogs, std::int32_t clientId, std::int32_t sequence, engine::MoveMode mode,
                      std::int32_t insertAfterMark = 0);
    // Numbers the rows from start on consecutively (after a delete).
    void Renumber(ui::Dialogs& dialogs, std::int32_t clientId, std::int32_t start);

private:
    std::vector<data::LONG> sequences(std::int32_t clientId);
    bool apply(ui::Dialogs& dialogs, std::int32_t clientId, const engine::SequencePlan& plan);
    bool fetch(std::int32_t clientId, std::int32_t sequence);

    data::QvFileSet& files_;
};

// The message shown when a row cannot be rewritten: the error and the row's key, one part a line.
std::string DetailSwapErrorText(std::string_view error, std::int32_t clientId, std::int32_t sequence,
                                std::string_view section);

} // namespace organiser
