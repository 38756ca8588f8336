/*
 * Plays the part of a process launcher with tables in memory. Programs and documents declared by
 * the test feed lookup, which serves both findProgram and spawn; a successful spawn or
 * openDocument gets the next handle and an entry in processes_. That entry stays Running after
 * spawn until the test calls finish, and release forgets it.
 */
#include "platform/FakeProcessLauncher.h"

namespace platform {

void FakeProcessLauncher::addProgram(const std::string& name, std::filesystem::path path) {
    if (path.empty())
        path = std::filesystem::path("/fake") / name;
    // Both keys lead to the same path, so addProgram("calc") is found as "calc" and as
    // "/fake/calc". The path is copied here because the next line moves it away.
    programs_[path.string()] = path;
    programs_[name] = std::move(path);
}

void FakeProcessLauncher::addDocument(const std::string& name) {
    documents_.insert(name);
}

void FakeProcessLauncher::finish(ProcessHandle process, std::uint32_t exitCode) {
    processes_[process] = {ProcessState::Exited, exitCode};
}

ProgramLookup FakeProcessLauncher::findProgram(std::string_view name, const std::filesystem::path&,
                                               ProgramSearch search) const {
    searches.push_back(search);
    return lookup(name);
}

ProgramLookup FakeProcessLauncher::lookup(std::string_view name) const {
    const std::string key(name);
    if (const auto it = programs_.find(key); it != programs_.end())
        return {it->second, kErrorSuccess};
    // A document comes back with its path and an error, which tells it apart from a name that is
    // not known at all.
    if (documents_.count(key) != 0)
        return {std::filesystem::path(key), kErrorBadExeFormat};
    return {{}, kErrorFileNotFound};
}

SpawnResult FakeProcessLauncher::spawn(const SpawnRequest& request) {
    spawned.push_back(request);
    const std::string program = request.arguments.empty() ? std::string() : request.arguments.front();
    // A declared failure wins over the lookup, so it also applies to a program that was never
    // added. The key must equal the first argument exactly.
    if (const auto it = failures_.find(program); it != failures_.end())
        return {0, it->second};
    const ProgramLookup found = lookup(program);
    if (!found.found())
        return {0, found.error};
    const ProcessHandle handle = next_++;
    processes_[handle] = {ProcessState::Running, 0};
    return {handle, kErrorSuccess};
}

SpawnResult FakeProcessLauncher::openDocument(const std::string& target, const std::filesystem::path& folder) {
    opened.push_back({target, folder});
    if (openResult != kErrorSuccess)
        return {0, openResult};
    const ProcessHandle handle = next_++;
    // An opened document counts as ended at once with code 0, so waiting for it needs no finish().
    processes_[handle] = {ProcessState::Exited, 0};
    return {handle, kErrorSuccess};
}

ProcessStatus FakeProcessLauncher::status(ProcessHandle process) {
    const auto it = processes_.find(process);
    return it == processes_.end() ? ProcessStatus{} : it->second;
}

ProcessStatus FakeProcessLauncher::waitFor(ProcessHandle process, std::chrono::milliseconds) {
    // The timeout is ignored: a process still running is reported as Running without any delay.
    return status(process);
}

int FakeProcessLauncher::processId(ProcessHandle process) const {
    // Handle 1 has process id 1001; an unknown or released handle has 0.
    return processes_.count(process) != 0 ? static_cast<int>(process) + 1000 : 0;
}

void FakeProcessLauncher::release(ProcessHandle process) {
    processes_.erase(process);
}

} // namespace platform
