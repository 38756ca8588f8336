/*
 * Picks the file set of the running logical thread: numbers up to 1 share the installed source's
 * main set, higher ones keep a set in their thread context, which kills it when destroyed.
 */
#include "data/ThreadFiles.h"

#include "data/QvFiles.h"
#include "runtime/ThreadContext.h"

namespace data {

namespace {

ThreadFileSource* installed = nullptr;

// The set a logical thread made for itself; closed with the thread's context.
struct OwnFileSet {
    std::unique_ptr<QvFileSet> files;
    ~OwnFileSet() {
        if (files)
            files->Kill();
    }
};

constexpr int kMainThread = 1;

} // namespace

ThreadFileSource::ThreadFileSource(QvFileSet& main, Maker make)
    : main_(main), make_(std::move(make)), previous_(installed) {
    installed = this;
}

ThreadFileSource::ThreadFileSource()
    : ThreadFileSource(QvFiles::library().Files(), [] { return QvFiles::library().NewFileSet(); }) {}

ThreadFileSource::~ThreadFileSource() {
    // Nested sources must be destroyed in reverse order of installation, since only the latest one
    // puts its predecessor back.
    if (installed == this)
        installed = previous_;
}

ThreadFileSource& ThreadFileSource::current() {
    if (installed)
        return *installed;
    // Its constructor sets installed, so later calls return above without reaching this line.
    static ThreadFileSource library;
    return library;
}

QvFileSet& ThreadFiles() {
    runtime::ThreadContext& context = runtime::ThreadContext::current();
    if (context.number() <= kMainThread)
        return ThreadFileSource::current().main();
    OwnFileSet& own = context.get<OwnFileSet>();
    if (!own.files)
        own.files = ThreadFileSource::current().make();
    return *own.files;
}

} // namespace data
