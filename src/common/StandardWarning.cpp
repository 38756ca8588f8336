/*
 * Reports a warning on the error stream and keeps its details before showing it, so
 * LastStandardWarning can still answer when the warning halts. A number without a box leaves the
 * kept details as they were.
 */
#include "common/StandardWarning.h"

#include "common/Halt.h"

#include <iostream>
#include <mutex>

namespace engine {

namespace {

std::mutex keptMutex;
KeptWarning kept;

} // namespace

KeptWarning LastStandardWarning() {
    std::lock_guard lock(keptMutex);
    return kept;
}

int StandardWarning(int number, std::string_view text1, const runtime::FileErrorState& error) {
    if (const auto box = data::StandardWarningBox::of(number, text1, error)) {
        std::cerr << "velmora: " << box->title << ": " << box->text << '\n'; // also for a desktop that shows no windows
        // Released before the box is shown, so LastStandardWarning does not wait on an open
        // warning.
        std::lock_guard lock(keptMutex);
        kept = {error.description(), static_cast<int>(error.code), error.driverMessage, error.driverCode};
    }
    return data::ShowStandardWarning(number, text1, error, [](std::string_view text) { Halt(text); });
}

int StandardWarningNoText(int number, const runtime::FileErrorState& error) {
    return StandardWarning(number, {}, error);
}

} // namespace engine
