#pragma once
// A launcher for tests: it knows the programs a test declares, records every start and every document opened,
// starts nothing, and lets the test decide when a "process" ends and with what code.

#include "platform/ProcessLauncher.h"

#include <map>
#include <set>
#include <utility>

namespace platform {

class FakeProcessLauncher final : public ProcessLauncher {
public:
    struct OpenedDocument {
        std::string target;
        std::filesystem::path folder;
    };

    // A program the fake finds under its name (and under the path it is given).
    void addProgram(const std::string& name, std::filesystem::path path = {});
    // A file the fake finds but cannot run: it is opened as a document.
    void addDocument(const std::string& name);
    // Starting this program (by name or path) fails with the code.
    void failProgram(const std::string& name, WindowsErrorCode error) { failures_[name] = error; }
    void finish(ProcessHandle process, std::uint32_t exitCode);

    ProgramLookup findProgram(std::string_view name, const std::filesystem::path& startFolder,
                              ProgramSearch search = ProgramSearch::Everywhere) const override;
    SpawnResult spawn(const SpawnRequest& request) override;
    SpawnResult openDocument(const std::string& target, const std::filesystem::path& folder) override;
    ProcessStatus status(ProcessHandle process) override;
    ProcessStatus waitFor(ProcessHandle process, std::chrono::milliseconds timeout) override;
    int processId(ProcessHandle process) const override;
    void release(ProcessHandle process) override;

    std::vector<SpawnRequest> spawned;
    std::vector<OpenedDocument> opened;
    mutable std::vector<ProgramSearch> searches; // the search of every findProgram call, in order
    WindowsErrorCode openResult = kErrorSuccess;

private:
    ProgramLookup lookup(std::string_view name) const;

    std::map<std::string, std::filesystem::path> programs_;
    std::set<std::string> documents_;
    std::map<std::string, WindowsErrorCode> failures_;
    std::map<ProcessHandle, ProcessStatus> processes_;
    ProcessHandle next_ = 1;
};

} // namespace platform
