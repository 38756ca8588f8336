/*
 * Holds the one set of dialogs in use, created as XploreQtDialogs on first use; installing another
 * hands ownership of the former set to the caller.
 */
#include "lists/XploreDialogs.h"

#include "lists/XploreQtDialogs.h"

namespace lists {

namespace {
std::unique_ptr<XploreDialogs>& current() {
    static std::unique_ptr<XploreDialogs> dialogs = std::make_unique<XploreQtDialogs>();
    return dialogs;
}
} // namespace

XploreDialogs& xploreDialogs() {
    return *current();
}

std::unique_ptr<XploreDialogs> installXploreDialogs(std::unique_ptr<XploreDialogs> replacement) {
    std::swap(current(), replacement);
    return replacement;
}

} // namespace lists
