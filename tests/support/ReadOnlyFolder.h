#pragma once
// A folder that this process and the programs it starts cannot write, with the files in it: by taking away the
// write permissions where they stop this user, and for a user they do not stop (root) by mounting the folder over
// itself read-only. Where neither works, problem() says why and the folder is left as it was.

#include <filesystem>
#include <string>

namespace testsupport {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path& folder);
    ~ReadOnlyFolder(); // writable again
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Empty when the folder is read-only.
    const std::string& problem() const { return problem_; }
    // The system's words for why a write fails there ("Permission denied", "Read-only file system").
    std::string cause() const;

private:
    std::filesystem::path folder_;
    std::string problem_;
    int errno_ = 0;
    bool mounted_ = false;
};

} // namespace testsupport
