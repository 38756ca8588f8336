#pragma once
// A desktop session's message bus of the test's own, as every desktop session has one: programs given its address
// find the accessibility bus through it (its launcher is started on demand) and learn there whether a reader wants
// their texts. Ended with the object, and the accessibility bus with it.

#include "support/ChildProcess.h"

#include <memory>
#include <string>

namespace testsupport {

class SessionBus {
public:
    // display: the X display of the session, which the programs the bus starts are given.
    explicit SessionBus(const std::string& display);

    bool started() const { return !address_.empty(); }
    const std::string& address() const { return address_; }
    // Whether the session's accessibility status says a reader wants programs' texts (false while nobody asked).
    bool accessibilityEnabled() const;

private:
    std::unique_ptr<ChildProcess> daemon_;
    std::string address_;
};

} // namespace testsupport
