/*
 * Keeps the numbered texts and font sizes of the query dialogs in two layers: a fixed table of
 * defaults and a process-wide store that can be changed at run time. SetQueryWizardTexts copies
 * the table into the store, and readers ask the store by number. DefaultQueryWizardText reads the
 * table directly, so it works before that copy is made. A mutex guards the store, and its readers
 * get copies, so nothing they hold depends on the lock. Line breaks stay as "|" in both layers and
 * are converted when a text is read for display.
 */
#include "print/QueryWizardTexts.h"

#include "print/ReportDisplayStrings.h"

#include <algorithm>

namespace print {

namespace {

// The pairs in the order they are handed over (8 follows 9, as it always has).
struct Pair {
    // The key callers use; the constants in qwtext must match it. Keep it unique: for a repeated
    // number the store would end up with the last row, while DefaultQueryWizardText returns the
    // first.
    int number;
    std::string_view text;
    std::int32_t size; // a font size when text is empty and size is not 0
};

// Shared by the rows that name a font; the row after each of them holds the size.
constexpr std::string_view Font = "MS Sans Serif";

// A row takes one of three forms: {1, "Is Equal To", 0} is a text, {72, {}, 10} is the number 10,
// and {100, {}, 0} is an empty text. In button captions "&" marks the shortcut letter, so "O&R"
// answers to Alt+R. Moving a row changes the order Pairs returns after start-up, but not a lookup
// by number.
constexpr Pair Pairs[] = {
    {1, "Is Equal To", 0},
    {2, "Is NOT Equal To", 0},
    {3, "Is Greater Than", 0},
    {4, "Is Less Than", 0},
    {5, "Is Greater Than or Equal To", 0},
    {6, "Is Less Than or Equal To", 0},
    {7, "Begins With", 0},
    {9, "Does NOT Begin With", 0},
    {8, "Contains", 0},
    {10, "Does NOT Contain", 0},
    {11, "Is Checked", 0},
    {12, "Is NOT Checked", 0},
    {31, "ErrorLoadingQuery", 0},
    {32, "An error has prevented the Query Wizard from loading your query at this time.", 0},
    {33, "Invalid Query", 0},
    {34, "The query you have designed is invalid.|Please review your query and correct the problem.", 0},
    {35, "Overwrite Query", 0},
    {36, "Do you want to overwrite the query you are editing?", 0},
    {37, "Query No Longer Valid", 0},
    {38,
     "This query is no longer valid because fields|and/or expressions were renamed or deleted from|the database "
     "after you created the query.| |You should go through the query and make the|necessary corrections to fix "
     "this query.",
     0},
    {39, "Restricted Query", 0},
    {40, "Sorry, this is a restricted query and may not be modified.", 0},
    {41, "Save Query", 0},
    {42, "Would you like to save this query?", 0},
    {71, Font, 0},
    {72, {}, 10},
    {73, Font, 0},
    {74, {}, 10},
    {75, Font, 0},
    {76, {}, 8},
    {77, Font, 0},
    {78, {}, 8},
    {79, Font, 0},
    {80, {}, 12},
    {100, {}, 0},
    {101, "Add a New AND Query Element", 0},
    {102, "New AND Condition", 0},
    {103, "&AND", 0},
    {104, "Go Back to the Previous Page", 0},
    {105, "Goto Previous Page", 0},
    {106, "< &Back", 0},
    {107, "Cancel Changes and Exit Wizard", 0},
    {108, "Cancel Changes", 0},
    {109, "Cancel", 0},
    {110, "Change Query Element", 0},
    {111, "Change Element", 0},
    {112, "&Change", 0},
    {113, "Delete Query Element", 0},
    {114, "Delete Element", 0},
    {115, "&Delete", 0},
    {116, "Finish the Wizard and Run Query", 0},
    {117, "Run the Query", 0},
    {118, "&Finish", 0},
    {119, "Manually Enter Query Criteria", 0},
    {120, "Manual Query Entry", 0},
    {121, "&Manual", 0},
    {122, "Go Forward to the Next Page", 0},
    {123, "Goto Next Page", 0},
    {124, "&Next >", 0},
    {125, "Add a New OR Query Element", 0},
    {126, "New OR Condition", 0},
    {127, "O&R", 0},
    {151, "Constant &Value", 0},
    {152, "E&xpression", 0},
    {153, "&Another Field", 0},
    {154, "Current Query", 0},
    {155, "Add conditions by pressing the AND or OR buttons.", 0},
    {156, "Press Change or Delete to modify a condition.", 0},
    {157, "Enter a value to complete your expression.", 0},
    {158, "Field Selection", 0},
    {159, "Fields to Evaluate", 0},
    {160, "Manual Override", 0},
    {161, "Compare Using Absolute Values", 0},
    {162, "Compare Using Case Sensitive Matching", 0},
    {163, "(New Query)", 0},
    {164, "Operation Selection", 0},
    {165, "Query Operations", 0},
    {166, "Select a field from the list below.", 0},
    {167, "Select an Option Below", 0},
    {168, "Select a query operation to perform on the selected field.", 0},
    {169, "Value Entry", 0},
    {170, "1", 0},
    {171, "Query Wizard", 0},
    {200, {}, 0},
    {201, "Query Description", 0},
    {202, "Queries", 0},
    {203, "Edit the Selected Query", 0},
    {204, "Edit Query", 0},
    {205, "&Change", 0},
    {206, "Cancel Request to Select a Saved Query", 0},
    {207, "Cancel Query Request", 0},
    {208, "Cl&ose", 0},
    {209, "Remove the Selected Query", 0},
    {210, "Remove Query", 0},
    {211, "&Delete", 0},
    {212, "Add a New Query", 0},
    {213, "Add Query", 0},
    {214, "&New", 0},
    {215, "Run the Selected Query", 0},
    {216, "Run Query", 0},
    {217, "&Select", 0},
    {218, Font, 0},
    {219, {}, 8},
    {220, "Query No Longer Valid", 0},
    {221,
     "This query is no longer valid because fields|and/or expressions were renamed or deleted from|the database "
     "after you created the query.| |You must edit the query and fix the problems|before it can be used.",
     0},
    {230, {}, 0},
    {231, "Enter a new description for the query or press OK to accept the existing description.", 0},
    {232, "Enter a description for the new query.", 0},
    {233, "Change Existing Query", 0},
    {234, "Delete Saved Query", 0},
    {235, "Add New Query", 0},
    {236, "Query Description:", 0},
    {237, "Cancel Save and Go Back to Editing Query", 0},
    {238, "Cancel Save", 0},
    {239, "Cancel", 0},
    {240, "Accept Description and Save Query", 0},
    {241, "Save Query", 0},
    {242, "&OK", 0},
    {243, Font, 0},
    {244, {}, 8},
    {300, "Converting Saved Query Data -- Please Wait...", 0},
    {301, "Converting Data File Structure  -- Please Wait...", 0},
    {302, "All Records", 0},
    {303, "Custom Query...", 0},
};

} // namespace

// Replacing a value in place keeps the pair's position, so setting 9, 8 and then 9 again still
// lists 9 before 8. The new value may be of the other kind, a number where a text was. The search
// and the insertion share one lock, so two threads setting the same new number cannot add it
// twice.
void QueryWizardTexts::Set(int number, QueryWizardValue value) {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(pairs_.begin(), pairs_.end(), [number](const auto& p) { return p.first == number; });
    if (found != pairs_.end())
        found->second = std::move(value);
    else
        pairs_.emplace_back(number, std::move(value));
}

// An empty result has several causes: the number was never set, it holds a font size, or its text
// is empty. Callers that need to tell them apart have to look at Pairs.
std::string QueryWizardTexts::Text(int number) const {
    std::lock_guard lock(mutex_);
    for (const auto& [n, value] : pairs_) {
        if (n != number)
            continue;
        // get_if gives null for a font size, where std::get would throw.
        const std::string* text = std::get_if<std::string>(&value);
        if (!text)
            return {};
        return shownText(*text);
    }
    return {};
}

// A number that holds a text fails the inner test, and the loop runs on to the final 0. A stored 0
// therefore looks the same as a missing one.
std::int32_t QueryWizardTexts::Number(int number) const {
    std::lock_guard lock(mutex_);
    for (const auto& [n, value] : pairs_)
        if (n == number)
            if (const std::int32_t* size = std::get_if<std::int32_t>(&value))
                return *size;
    return 0;
}

// Returns a copy made under the lock, so the caller can walk it while other threads call Set.
// Texts come as stored, with "|" still in them, unlike those from Text.
std::vector<std::pair<int, QueryWizardValue>> QueryWizardTexts::Pairs() const {
    std::lock_guard lock(mutex_);
    return pairs_;
}

// The store is created on the first call, which the language makes safe from several threads at
// once, and lasts until the process ends.
QueryWizardTexts& queryWizardTexts() {
    static QueryWizardTexts texts;
    return texts;
}

// Needs no lock because the table is constant. Number 34 comes back as two lines, split at its
// "|"; number 72 gives an empty string because its row holds just a size.
std::string DefaultQueryWizardText(int number) {
    for (const Pair& pair : Pairs)
        if (pair.number == number)
            return shownText(pair.text);
    return {};
}

// Calling it again puts the defaults back over changed values without altering the order. Each Set
// takes the lock by itself, so a reader on another thread can meet a half-filled store.
void SetQueryWizardTexts() {
    QueryWizardTexts& texts = queryWizardTexts();
    for (const Pair& pair : Pairs) {
        // Both tests are needed: an empty text with size 0, as in row 100, must be stored as an
        // empty text and not as the number 0.
        if (pair.text.empty() && pair.size != 0)
            texts.Set(pair.number, pair.size);
        else
            texts.Set(pair.number, std::string(pair.text));
    }
}

} // namespace print
