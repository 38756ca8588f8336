#pragma once
// The script variables of the whole run: one entry per name, kept in name order, never removed. Script steps on
// the main thread and message texts on other threads reach it at once, so every use goes through with().

#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

struct VarQEntry {
    char Name[32];         // VAR:Name, upper-cased
    char StringValue[255]; // VAR:StringValue
    std::int64_t Value;    // VAR:Value, a decimal with 2 places, held in hundredths
};

class VarQ {
public:
    // Runs use(entries) with the queue locked and returns what it returns.
    template <class Use> auto with(Use&& use) {
        std::lock_guard lock(mutex_);
        return use(entries_);
    }

private:
    std::mutex mutex_;
    std::vector<VarQEntry> entries_;
};

} // namespace engine
