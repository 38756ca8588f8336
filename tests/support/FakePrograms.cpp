/*
 * Writes and reads small files for tests, makes scripts executable and changes environment
 * variables for a while. writeProgram builds on writeFile, so missing folders are made for scripts
 * too.
 */
#include "support/FakePrograms.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

std::filesystem::path writeProgram(const std::filesystem::path& path, const std::string& body) {
    writeFile(path, "#!/bin/sh\n" + body + "\n");
    // Replaces the whole mode with 0750: the owner may do everything, the group may read and run,
    // others nothing.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
    return path;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    // A bare file name has no parent folder to create.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    // Copied at once, because a later setenv may invalidate getenv's pointer. A variable that was
    // unset leaves previous_ empty, and the destructor then unsets it again.
    if (const char* old = std::getenv(name_.c_str()))
        previous_ = old;
    if (value)
        ::setenv(name_.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedEnvironment::~ScopedEnvironment() {
    if (previous_)
        ::setenv(name_.c_str(), previous_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

std::string pathWithFirst(const std::filesystem::path& folder) {
    const char* path = std::getenv("PATH");
    return folder.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
}

} // namespace testsupport
