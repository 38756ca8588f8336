#pragma once
// A list written to a file as it is shown: its shown columns in their order, each value in its column's picture,
// one line a row, either as delimited text or as an HTML table. Rows are written as they come, so a list of any
// length needs the memory of one line.
//
// Text file: "# Records=" and the number of rows in seven digits (written as 9999999 and put right in place when
// the file is finished), the headers joined by the separator, then the rows. A value holding the separator, a
// double quote or a line break is enclosed in double quotes with its own double quotes doubled, so that any
// reader of delimited text reads it back as it was; values are cut to 255 bytes before they are quoted, so the
// closing quote is never cut off.
// HTML file: a table under the list's caption, every text escaped, so markup in the data shows as text.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

enum class ExportKind { Text, Html };

class XploreExport {
public:
    static constexpr std::size_t MaxValue = 255; // bytes of one value
    static constexpr char RecordsLabel[] = "# Records=";
    static constexpr char Unknown[] = "9999999"; // the count until the rows are written
    static constexpr std::int64_t MaxCount = 9999999;
    static constexpr char EmptyCell[] = "&nbsp";
    static constexpr char LineEnd[] = "\r\n";

    XploreExport(ExportKind kind, char separator = ',');
    ~XploreExport();
    XploreExport(const XploreExport&) = delete;
    XploreExport& operator=(const XploreExport&) = delete;

    // Creates the file afresh (an old one is replaced) and writes its opening lines: the count and the header
    // line (text), or the page's head and table with its header row (HTML). False, with the system's reason in
    // Error(), when the file cannot be created or written.
    bool Open(const std::filesystem::path& file, const std::vector<std::string>& headers, bool withHeaders,
              std::string_view caption);
    // Appends one row; false when the line could not be written.
    bool Write(const std::vector<std::string>& values);
    // Ends the file: the count put in place (text) or the table and page closed (HTML), written out and closed.
    bool Finish();

    std::int64_t Rows() const { return rows_; }
    const std::string& Error() const { return error_; }

    // A value as the list shows it, without leading or trailing blanks, cut to MaxValue bytes.
    static std::string_view Value(std::string_view shown);
    // A text value as written between separators.
    static std::string Quote(std::string_view value, char separator);
    // Text with &, <, > and " written as entities.
    static std::string Escape(std::string_view text);

private:
    bool put(const std::string& line);
    bool fail(const char* what);

    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    ExportKind kind_;
    char separator_;
    std::unique_ptr<std::FILE, Close> file_;
    std::filesystem::path path_;
    std::string line_;
    std::int64_t rows_ = 0;
    std::string error_;
};

} // namespace lists
