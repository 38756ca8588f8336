/*
 * Keeps token answers in a queue of prompt and value pairs, with the latest answer in one
 * process-wide string behind a mutex. Lookups and changes run inside the queue's with call and use
 * the same key, so a prompt differing only in case or trailing blanks finds the same entry.
 */
#include "scripts/TokenQueueAnswers.h"

#include "runtime/FixedText.h"

#include <algorithm>
#include <mutex>

namespace scripts {

namespace {

// The queue's buffer: the answer given or used last, whichever thread gave it.
struct LastAnswer {
    std::mutex mutex;
    std::string value;
};

LastAnswer& lastAnswer() {
    static LastAnswer last;
    return last;
}

bool samePrompt(const data::TokenQueueEntry& entry, std::string_view prompt) {
    return runtime::compareClipped(runtime::text(entry.Prompt), prompt) == 0;
}

} // namespace

TokenQueueAnswers::TokenQueueAnswers(data::GlobalQueue<data::TokenQueueEntry>& queue) : queue_(queue) {}

std::optional<std::string> TokenQueueAnswers::find(std::string_view prompt) {
    std::string key = TokenPromptKey(prompt);
    return queue_.with([&](std::vector<data::TokenQueueEntry>& entries) -> std::optional<std::string> {
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const data::TokenQueueEntry& entry) { return samePrompt(entry, key); });
        if (found == entries.end())
            return std::nullopt;
        // Returned as a copy, so the caller holds nothing that points into the queue.
        return std::string(runtime::text(found->Value));
    });
}

void TokenQueueAnswers::remember(std::string_view prompt, std::string_view value) {
    std::string key = TokenPromptKey(prompt);
    queue_.with([&](std::vector<data::TokenQueueEntry>& entries) {
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const data::TokenQueueEntry& entry) { return samePrompt(entry, key); });
        if (found == entries.end()) {
            // The iterator is taken from insert because adding an entry can move the vector's
            // storage and invalidate the old one.
            found = entries.insert(entries.end(), data::TokenQueueEntry{});
            runtime::setText(found->Key, "");
            runtime::setText(found->Prompt, key);
        }
        runtime::setText(found->Value, value);
    });
    // Called after with has returned, so the mutex of the last answer is not taken inside the
    // queue's callback.
    setLast(value);
}

std::string TokenQueueAnswers::last() {
    LastAnswer& last = lastAnswer();
    std::lock_guard lock(last.mutex);
    return last.value;
}

void TokenQueueAnswers::setLast(std::string_view value) {
    LastAnswer& last = lastAnswer();
    std::lock_guard lock(last.mutex);
    // Cut to the size of the queue's Value field, the limit a stored answer has too.
    last.value = std::string(runtime::fitUtf8(value, sizeof data::TokenQueueEntry::Value));
}

} // namespace scripts
