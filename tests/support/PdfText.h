#pragma once
// The text of a PDF file as pdftotext lays it out, and its pages (split at the form feeds pdftotext writes).

#include "support/ChildProcess.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::string pdfText(const std::filesystem::path& file) {
    return RunAndRead({"pdftotext", "-layout", file.string(), "-"});
}

inline std::vector<std::string> pagesOf(const std::string& text) {
    std::vector<std::string> pages;
    std::string page;
    std::istringstream in(text);
    while (std::getline(in, page, '\f'))
        pages.push_back(page);
    if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos)
        pages.pop_back();
    return pages;
}

} // namespace testsupport
