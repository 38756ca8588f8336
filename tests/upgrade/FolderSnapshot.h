#pragma once
// The bytes of every file in a folder, to show that a run changed nothing.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace upgradetest {

inline std::map<std::string, std::string> folderSnapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

} // namespace upgradetest
