/*
 * Starts programs with posix_spawn and follows each one until it has ended and been reaped. A
 * successful spawn enters the child in children_ under a new handle, and the first one also starts
 * the reaper thread. That thread sleeps in epoll on the children's pidfds, polls those without
 * one, and wakes the callers of waitFor through ended_. After the reaper starts, mutex_ guards the
 * child table, polled_ and stopping_, and it is not held while the thread sleeps. Documents go
 * through the same path, with the desktop's opener as the program.
 */
#include "platform/PosixProcessLauncher.h"

#include "platform/ProgramEnvironment.h"
#include "runtime/FileNames.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr std::chrono::milliseconds kPollInterval{50};
constexpr std::uint64_t kWakeKey = 0; // epoll key of the wake-up eventfd; process handles start at 1

// xdg-open's exit codes and what ShellExecute would have said.
WindowsErrorCode openerError(std::uint32_t exitCode) {
    switch (exitCode) {
    case 0:
        return kErrorSuccess;
    case 1: // bad command line
        return kErrorInvalidParameter;
    case 2: // the file does not exist
        return kErrorFileNotFound;
    default: // 3: no tool for it, 4: the action failed
        return kErrorNoAssociation;
    }
}

ProgramLookup lookAt(const fs::path& path) {
    struct stat st {};
    // ENOTDIR means that something used as a folder in the path is not one. A missing folder is
    // reported by stat as ENOENT, like a missing file, and gives the file error.
    if (::stat(path.c_str(), &st) != 0)
        return {path, errno == ENOTDIR ? kErrorPathNotFound : kErrorFileNotFound};
    if (S_ISDIR(st.st_mode))
        return {path, kErrorAccessDenied};
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), X_OK) != 0)
        return {path, kErrorBadExeFormat};
    return {path, kErrorSuccess};
}

std::vector<fs::path> pathFolders() {
    std::vector<fs::path> folders;
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        // Relative entries are skipped, and so are empty ones, which by convention mean the
        // current folder. "/usr/bin::tools:/opt" gives /usr/bin and /opt.
        if (!entry.empty() && entry.front() == '/')
            folders.emplace_back(entry);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    return folders;
}

// Ties the two spawn structures to a scope, so that they are destroyed on every way out of spawn.
// Copying is ruled out because two objects would then destroy the same structures.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

PosixProcessLauncher::PosixProcessLauncher() : PosixProcessLauncher(Options{}) {}

PosixProcessLauncher::PosixProcessLauncher(Options options) : options_(std::move(options)) {}

// Stops the reaper before anything it uses is closed. Programs that are still running are not
// ended; they merely stop being followed.
PosixProcessLauncher::~PosixProcessLauncher() {
    {
        // The flag is set before the wake-up is written, so the reaper finds it set when it wakes.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (wake_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
    }
    // The join has to come before the closes below, since the thread still works with epoll_,
    // wake_ and the children's pidfds until it returns.
    if (reaper_.joinable())
        reaper_.join();
    for (auto& [handle, child] : children_)
        if (child.pidfd >= 0)
            ::close(child.pidfd);
    if (epoll_ >= 0)
        ::close(epoll_);
    if (wake_ >= 0)
        ::close(wake_);
}

ProgramLookup PosixProcessLauncher::findProgram(std::string_view name, const fs::path& startFolder,
                                                ProgramSearch search) const {
    if (name.empty())
        return {{}, kErrorFileNotFound};
    // A name with a slash is a path and is not searched for. A relative one starts at startFolder,
    // or at the current folder when that is empty, and "." and ".." are resolved in the text
    // alone.
    if (name.find('/') != std::string_view::npos) {
        fs::path path(name);
        if (path.is_relative()) {
            std::error_code ec;
            path = (startFolder.empty() ? fs::current_path(ec) : startFolder) / path;
        }
        return lookAt(path.lexically_normal());
    }
    if (search == ProgramSearch::ProgramFolderOnly)
        return lookAt(runtime::resolveNoCase(options_.programFolder, fs::path(name)));
    // The order decides which of several programs of the same name runs: the program folder first,
    // then the start folder, then PATH.
    std::vector<fs::path> folders{options_.programFolder};
    if (!startFolder.empty())
        folders.push_back(startFolder);
    for (fs::path& folder : pathFolders())
        folders.push_back(std::move(folder));
    for (const fs::path& folder : folders) {
        const ProgramLookup lookup = lookAt(folder / name);
        // The search goes on only while nothing of that name is there. An entry that exists but
        // cannot be run ends it, and the caller gets that entry's error.
        if (lookup.error != kErrorFileNotFound && lookup.error != kErrorPathNotFound)
            return lookup;
    }
    return {{}, kErrorFileNotFound};
}

SpawnResult PosixProcessLauncher::spawn(const SpawnRequest& request) {
    if (request.arguments.empty() || request.arguments.front().empty())
        return {0, kErrorFileNotFound};
    if (!request.folder.empty()) {
        std::error_code ec;
        // Checked up front so that a bad folder gets its own code; otherwise it would surface as a
        // general failure of posix_spawn.
        if (!fs::is_directory(request.folder, ec))
            return {0, kErrorDirectory};
    }
    const ProgramLookup program = findProgram(request.arguments.front(), request.folder);
    if (!program.found())
        return {0, program.error};

    SpawnSetup setup;
    if (!request.folder.empty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, request.folder.c_str());
    // The program reads end-of-file instead of this program's input. Descriptors from 3 up are
    // closed in it, while output and error output stay shared.
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
    // A new program inherits blocked and ignored signals. The empty mask and the default actions
    // give it a normal start whatever this process has set up.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    // Group 0 makes the child the leader of a new process group, so a Ctrl-C typed for this
    // program's group does not reach it.
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    // The attributes set above take effect only through these flags; a new one needs its flag here
    // as well.
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    // The array ends with a null pointer and borrows the strings of the request. The first
    // argument is passed as the caller wrote it, while program.path says which file is run.
    std::vector<char*> argv;
    argv.reserve(request.arguments.size() + 1);
    for (const std::string& argument : request.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // envp points into these strings, so the vector must live and stay unchanged until posix_spawn
    // has returned.
    std::vector<std::string> environment = ProgramEnvironment::instance().forProgram();
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn returns the error number itself, so errno is not consulted.
    const int failed =
        posix_spawn(&pid, program.path.c_str(), &setup.actions, &setup.attributes, argv.data(), envp.data());
    if (failed != 0)
        return {0, WindowsErrorFromErrno(failed)};

    // The priority is set once the program is already running, and a refusal does not make the
    // spawn fail.
    if (request.priority == ProcessPriority::Idle)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), kIdleNice);
    else if (request.priority == ProcessPriority::High)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), kHighNice); // refused without the right: stays normal

    // Through syscall: this glibc's <sys/pidfd.h> cannot be included from C++.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    std::lock_guard lock(mutex_);
    startReaper();
    const ProcessHandle handle = next_++;
    children_[handle] = Child{pid, pidfd, {ProcessState::Running, 0}, false};
    // A child that has already ended is not missed: its pidfd is readable, so epoll reports it as
    // soon as it is added. The event carries the handle and not a pointer, so it can do no harm
    // once the entry is gone.
    if (pidfd >= 0) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = handle;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, pidfd, &event);
    } else {
        ++polled_;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one); // the reaper may have to start polling
    return {handle, kErrorSuccess};
}

SpawnResult PosixProcessLauncher::openDocument(const std::string& target, const fs::path& folder) {
    // A file or folder that exists is opened by its full name; otherwise the target must be an address.
    fs::path path(target);
    std::error_code ec;
    if (path.is_relative())
        path = (folder.empty() ? fs::current_path(ec) : folder) / path;
    path = path.lexically_normal();
    std::string document = path.string();
    // A name that exists on disk is taken as a file even if it looks like an address. For a
    // missing one, the parent folder decides between the file and the path error.
    if (!fs::exists(path, ec)) {
        if (!IsAddress(target))
            return {0, fs::is_directory(path.parent_path(), ec) ? kErrorFileNotFound : kErrorPathNotFound};
        document = target;
    }
    fs::path opener;
    for (const fs::path& candidate : pathFolders()) {
        if (lookAt(candidate / kDocumentOpener).found()) {
            opener = candidate / kDocumentOpener;
            break;
        }
    }
    if (opener.empty())
        return {0, kErrorNoAssociation};
    SpawnResult started = spawn({{opener.string(), document}, folder, ProcessPriority::Normal, 1});
    if (!started.ok())
        return {0, kErrorNoAssociation};
    // The opener's exit code is the only sign of whether it worked. If it is still running when
    // the wait is over, the call counts as a success. The handle stays in the result in either
    // case, also when an error is set.
    const ProcessStatus status = waitFor(started.process, options_.documentWait);
    if (status.state == ProcessState::Exited)
        started.error = openerError(status.exitCode);
    return started;
}

// The caller holds mutex_. The new thread takes the same lock first, so it does not look at the
// table before spawn has entered the child.
void PosixProcessLauncher::startReaper() {
    if (reaper_.joinable())
        return;
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kWakeKey;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    reaper_ = std::thread([this] { reaperLoop(); });
}

void PosixProcessLauncher::reaperLoop() {
    std::array<epoll_event, 16> events{};
    for (;;) {
        // -1 sleeps until an event arrives. With children that have no pidfd the wait is limited
        // to 50 ms, because nothing else would announce their end.
        int timeout = -1;
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            if (polled_ > 0)
                timeout = static_cast<int>(kPollInterval.count());
        }
        const int n = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), timeout);
        // stopping_ is tested again because it may have been set during the wait, when the lock
        // was free. If the wait itself failed, n is -1 and the event loop below does nothing.
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        bool anyEnded = false;
        for (int i = 0; i < n; ++i) {
            if (events[i].data.u64 == kWakeKey) {
                std::uint64_t count = 0;
                // Reading sets the counter back to 0. Without it the eventfd would stay readable
                // and epoll_wait would return at once each time.
                [[maybe_unused]] const ssize_t r = ::read(wake_, &count, sizeof count);
                continue;
            }
            // The entry may have gone between the event and the lock, for instance through
            // release, so a missing handle is simply passed over.
            const auto it = children_.find(events[i].data.u64);
            if (it != children_.end() && reap(it->second)) {
                anyEnded = true;
                if (it->second.released)
                    forget(it);
            }
        }
        if (polled_ > 0) {
            for (auto it = children_.begin(); it != children_.end();) {
                // The iterator moves on before the entry can be erased, since erasing makes the
                // iterator to that entry invalid.
                const auto current = it++;
                // A pidfd of -1 alone does not mark a polled child, because reap sets it to -1 for
                // the others too. The Running test leaves those out.
                if (current->second.pidfd < 0 && current->second.status.state == ProcessState::Running &&
                    reap(current->second)) {
                    anyEnded = true;
                    if (current->second.released)
                        forget(current);
                }
            }
        }
        if (anyEnded)
            ended_.notify_all();
    }
}

// Collects the child's exit without blocking; true means that it has ended and its status is
// final. The caller holds mutex_. Once the status is set waitpid is not called again, because the
// system may give the process number to another program.
bool PosixProcessLauncher::reap(Child& child) {
    if (child.status.state != ProcessState::Running)
        return true;
    int waitStatus = 0;
    const pid_t r = ::waitpid(child.pid, &waitStatus, WNOHANG);
    if (r == 0)
        return false;
    if (r < 0) {
        child.status = {ProcessState::Unknown, 0}; // someone else reaped it
    } else if (WIFEXITED(waitStatus)) {
        child.status = {ProcessState::Exited, static_cast<std::uint32_t>(WEXITSTATUS(waitStatus))};
    } else if (WIFSIGNALED(waitStatus)) {
        // Follows the shell's convention for a program ended by a signal: signal 9 gives 137.
        child.status = {ProcessState::Exited, 128u + static_cast<std::uint32_t>(WTERMSIG(waitStatus))};
    } else {
        return false; // stopped or continued: still there
    }
    // Each child leaves exactly one kind of watching here, the epoll set or the polled count, so
    // polled_ falls to 0 when no polled child is left running.
    if (child.pidfd >= 0) {
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, child.pidfd, nullptr);
        ::close(child.pidfd);
        child.pidfd = -1;
    } else {
        --polled_;
    }
    return true;
}

void PosixProcessLauncher::forget(std::unordered_map<ProcessHandle, Child>::iterator it) {
    children_.erase(it);
}

ProcessStatus PosixProcessLauncher::status(ProcessHandle process) {
    std::lock_guard lock(mutex_);
    const auto it = children_.find(process);
    if (it == children_.end() || it->second.released)
        return {};
    // Asks the system directly, so the answer is current even if the reaper has not yet got to
    // this child. An unknown or released handle gets a default status.
    reap(it->second);
    return it->second.status;
}

ProcessStatus PosixProcessLauncher::waitFor(ProcessHandle process, std::chrono::milliseconds timeout) {
    // A steady clock keeps the deadline right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    for (;;) {
        // Looked up afresh on each pass, since the wait gives up the lock and the entry may be
        // released or erased meanwhile.
        const auto it = children_.find(process);
        if (it == children_.end() || it->second.released)
            return {};
        if (reap(it->second))
            return it->second.status;
        if (ended_.wait_until(lock, deadline) == std::cv_status::timeout) {
            const auto again = children_.find(process);
            if (again == children_.end() || again->second.released)
                return {};
            // One last look after the timeout catches a child that ended just then; otherwise the
            // status returned is still Running.
            reap(again->second);
            return again->second.status;
        }
    }
}

int PosixProcessLauncher::processId(ProcessHandle process) const {
    std::lock_guard lock(mutex_);
    const auto it = children_.find(process);
    return it == children_.end() || it->second.released ? 0 : it->second.pid;
}

// Gives up the handle without ending the program. The entry of a running child has to stay, since
// the reaper needs its process number to collect it; without that, the ended child would remain as
// a zombie.
void PosixProcessLauncher::release(ProcessHandle process) {
    std::lock_guard lock(mutex_);
    const auto it = children_.find(process);
    if (it == children_.end())
        return;
    if (reap(it->second))
        forget(it);
    else
        it->second.released = true; // reaped (and then forgotten) when it ends
}

} // namespace platform
