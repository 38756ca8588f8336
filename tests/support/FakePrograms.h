#pragma once
// Small programs that tests write and start: shell scripts made executable, and environment variables changed for
// one test and put back after it.

#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

// Writes "#!/bin/sh" and the body into the file and makes it executable; answers the file's path.
std::filesystem::path writeProgram(const std::filesystem::path& path, const std::string& body);

// Writes a text file (folders made as needed).
void writeFile(const std::filesystem::path& path, const std::string& text);
// The whole content of a file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// Sets an environment variable (or, given no value, unsets it) for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// PATH with the folder put first.
std::string pathWithFirst(const std::filesystem::path& folder);

} // namespace testsupport
