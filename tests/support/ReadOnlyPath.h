#pragma once
// A file, or a folder with the files in it, that this process and the programs it starts cannot write: by taking
// away the write permissions where they stop this user, and for a user they do not stop (root) by mounting the path
// over itself read-only. Where neither works, problem() says why and the path is left as it was.

#include <filesystem>
#include <string>

namespace testsupport {

class ReadOnlyPath {
public:
    explicit ReadOnlyPath(const std::filesystem::path& path);
    ~ReadOnlyPath(); // writable again
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

    // Empty when the path is read-only.
    const std::string& problem() const { return problem_; }
    // The system's words for why a write fails there ("Permission denied", "Read-only file system").
    std::string cause() const;

private:
    std::filesystem::path path_;
    std::string problem_;
    int errno_ = 0;
    bool mounted_ = false;
};

} // namespace testsupport
