/*
 * Writes list rows to a file, either as separated text or as an HTML table. Open creates the file
 * and writes what precedes the rows, Write adds and counts one row, and Finish completes and
 * closes the file. A text file starts with a placeholder count that Finish overwrites in place. A
 * failed file operation goes through fail(), which records the message and drops file_, so Write
 * and Finish answer false until another Open succeeds.
 */
#include "lists/XploreExport.h"
#include "runtime/NewFile.h"

#include "runtime/FixedText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lists {

namespace {
constexpr char TableStart[] = "<TABLE BORDER=2>";
constexpr char TableEnd[] = "</TABLE>";
constexpr char PageStart[] = "<HTML>";
constexpr char PageEnd[] = "</HTML>";
// The data is UTF-8: the page says so, or a browser would read it in its own default encoding.
constexpr char Charset[] = R"(<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=utf-8">)";
} // namespace

XploreExport::XploreExport(ExportKind kind, char separator) : kind_(kind), separator_(separator) {}

XploreExport::~XploreExport() = default;

std::string_view XploreExport::Value(std::string_view shown) {
    // Leading spaces go before the cut to MaxValue, so the padding of a value takes up none of its
    // room. A value of spaces alone comes back empty.
    const std::size_t first = shown.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return runtime::fitUtf8(runtime::clip(shown.substr(first)), MaxValue);
}

std::string XploreExport::Quote(std::string_view value, char separator) {
    // Only a value holding the separator, a quote or a line break needs quoting. Inside it each
    // quote is doubled, so a"b becomes "a""b".
    if (value.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos)
        return std::string(value);
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string XploreExport::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the source characters means that the ampersands put in by a replacement are
    // not escaped again.
    for (const char c : text)
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    return out;
}

bool XploreExport::fail(const char* what) {
    // The message is built before file_ is reset, since closing may change errno. A short write
    // need not set errno, so 0 is reported as EIO.
    error_ = std::string(what) + " " + path_.string() + ": " + std::strerror(errno ? errno : EIO);
    file_.reset();
    return false;
}

bool XploreExport::put(const std::string& line) {
    if (!file_)
        return false;
    if (std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size() ||
        std::fwrite(LineEnd, 1, sizeof LineEnd - 1, file_.get()) != sizeof LineEnd - 1)
        return fail("Cannot write");
    return true;
}

bool XploreExport::Open(const std::filesystem::path& file, const std::vector<std::string>& headers, bool withHeaders,
                        std::string_view caption) {
    path_ = file;
    rows_ = 0;
    error_.clear();
    // Cleared so that a failed open cannot report an error left by an earlier call.
    errno = 0;
    file_.reset(runtime::openForWriting(file));
    if (!file_)
        return fail("Cannot create");
    if (kind_ == ExportKind::Text) {
        // The number of rows is not known yet; the placeholder reserves the digits for Finish.
        if (!put(std::string(RecordsLabel) + Unknown))
            return false;
        if (!withHeaders)
            return true;
        // Headers are written as they are: a header line is never quoted.
        line_.clear();
        for (std::size_t n = 0; n < headers.size(); ++n) {
            if (n)
                line_ += separator_;
            line_ += runtime::clip(headers[n]);
        }
        return put(line_);
    }
    const std::string title = Escape(runtime::clip(caption));
    if (!put(PageStart) || !put(std::string("<HEAD>") + Charset + "<TITLE>" + title + "</TITLE></HEAD>") ||
        !put("<H1>" + title + "</H1><P>") || !put(TableStart))
        return false;
    if (!withHeaders)
        return true;
    line_ = "<TR> ";
    for (const std::string& header : headers) {
        const std::string_view text = runtime::clip(header);
        line_ += "<TD>" + (text.empty() ? std::string(EmptyCell) : Escape(text)) + "</TD> ";
    }
    line_ += "</TR>";
    return put(line_);
}

bool XploreExport::Write(const std::vector<std::string>& values) {
    line_.clear();
    if (kind_ == ExportKind::Text) {
        for (std::size_t n = 0; n < values.size(); ++n) {
            if (n)
                line_ += separator_;
            // Value cuts the text before Quote adds its marks, so the length limit cannot take off
            // the closing quote. The HTML branch likewise cuts before escaping, which keeps
            // entities whole.
            line_ += Quote(Value(values[n]), separator_);
        }
    } else {
        line_ = "<TR> ";
        for (const std::string& value : values) {
            const std::string_view text = Value(value);
            line_ += "<TD>";
            line_ += text.empty() ? std::string(EmptyCell) : Escape(text);
            line_ += "</TD> ";
        }
        line_ += "</TR>";
    }
    if (!put(line_))
        return false;
    // Counted only once the line is written. The header line goes through put directly and so is
    // not part of the count.
    ++rows_;
    return true;
}

bool XploreExport::Finish() {
    if (!file_)
        return false;
    if (kind_ == ExportKind::Text) {
        // The count goes over the seven nines of the first line; beyond seven digits it stays at the most.
        char digits[24];
        // Padding with zeros fills the whole placeholder: 42 rows are written as 0000042, leaving
        // none of the nines behind.
        std::snprintf(digits, sizeof digits, "%07lld", static_cast<long long>(std::min(rows_, MaxCount)));
        // Taking 1 off each sizeof leaves out the terminating zero, so the seek lands on the first
        // digit after the label.
        if (std::fseek(file_.get(), long(sizeof RecordsLabel - 1), SEEK_SET) != 0 ||
            std::fwrite(digits, 1, sizeof Unknown - 1, file_.get()) != sizeof Unknown - 1)
            return fail("Cannot write");
    } else if (!put(TableEnd) || !put(PageEnd)) {
        return false;
    }
    // Buffered output can fail as late as this, for instance on a full disk, so the flush is
    // checked before success is reported.
    if (std::fflush(file_.get()) != 0)
        return fail("Cannot write");
    // Ownership is given up before fclose, because the stream is gone even when closing fails and
    // file_ must not close it a second time.
    std::FILE* file = file_.release();
    if (std::fclose(file) != 0)
        return fail("Cannot write");
    return true;
}

} // namespace lists
