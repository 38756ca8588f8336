#pragma once
// The one way a window or a logic object reaches the data files and globals of the logical thread it runs on.
// The main frame's thread (1) and code outside any logical thread use the main set; every other logical thread
// gets a set of its own, made and initialised at its first use there and closed when the thread ends, so no two
// threads ever share record buffers.
//
// The program's sets come from the shared library. A test installs a source of its own (its own data folder,
// error object, clock and globals) for as long as the source lives.

#include "data/QvFileSet.h"

#include <functional>
#include <memory>

namespace data {

class ThreadFileSource {
public:
    using Maker = std::function<std::unique_ptr<QvFileSet>()>;

    // main: the frame's set; make: a new, initialised set for another thread. Installed until destroyed.
    ThreadFileSource(QvFileSet& main, Maker make);
    // A source over the library's sets, installed the same way.
    ThreadFileSource();
    ~ThreadFileSource();
    ThreadFileSource(const ThreadFileSource&) = delete;
    ThreadFileSource& operator=(const ThreadFileSource&) = delete;

    QvFileSet& main() const { return main_; }
    // A set of files for a caller that keeps its own apart from its thread's (the script interpreter, the chores).
    std::unique_ptr<QvFileSet> make() const { return make_(); }

    // The source installed last, or the library's when none is.
    static ThreadFileSource& current();

private:
    QvFileSet& main_;
    Maker make_;
    ThreadFileSource* previous_;
};

// The data files of the logical thread running now.
QvFileSet& ThreadFiles();
// The globals those files work with.
inline QvGlobals& ThreadGlobals() {
    return ThreadFiles().globals();
}

} // namespace data
