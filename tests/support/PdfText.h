#pragma once
// The text of a PDF file as pdftotext lays it out, and its pages (split at the form feeds pdftotext writes); its
// words with their boxes, for checks of where text stands.

#include "support/ChildProcess.h"

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::string pdfText(const std::filesystem::path& file) {
    return RunAndRead({"pdftotext", "-layout", file.string(), "-"});
}

// A word of a PDF page and its box in points, from the page's top left, with the size of its page.
struct PdfWord {
    int page = 0; // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
    double pageWidth = 0, pageHeight = 0;
};

inline std::vector<PdfWord> pdfWords(const std::filesystem::path& file) {
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    static const std::regex pageSize(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    std::istringstream in(RunAndRead({"pdftotext", "-bbox", file.string(), "-"}));
    int page = 0;
    double width = 0, height = 0;
    for (std::string line; std::getline(in, line);) {
        if (std::smatch m; std::regex_search(line, m, pageSize)) {
            ++page;
            width = std::stod(m[1]);
            height = std::stod(m[2]);
        }
        if (std::smatch m; std::regex_search(line, m, word))
            words.push_back(
                {page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5], width, height});
    }
    return words;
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
