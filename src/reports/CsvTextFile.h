#pragma once
// The comma-separated file under the CSV engine: lines of text read and written through a file descriptor.
//
// Writing: the file is opened without truncating it, locked for this process alone, and only then emptied, so a
// file another program holds is never destroyed; lines end with CR LF and are written in large blocks.
// Reading: the file is locked against writers; lines end at LF (a CR before it belongs to the line end), a UTF-8
// byte order mark before the first line is skipped. The whole file is checked once on open: UTF-8 text is taken as
// it is, text in the Windows-1252 code page is turned into UTF-8 line by line, and anything else is refused with
// the number of the first line that is neither. So is a line that holds a NUL (no text field keeps one), and one
// longer than MaxLineBytes: no line is held longer than that, however long it runs in the file.
//
// A data file the program holds open (its database, log or shared memory) is refused either way.

#include <cstdint>
#include <string>
#include <string_view>

namespace reports {

class CsvTextFile {
public:
    enum class Encoding { Utf8, Windows1252 };
    static constexpr std::size_t MaxLineBytes = 1 << 20;
    // What went wrong, in the runtime's terms: its error code and the text shown with it.
    struct Failure {
        int code = 0;
        std::string text;
    };

    CsvTextFile() = default;
    ~CsvTextFile();
    CsvTextFile(const CsvTextFile&) = delete;
    CsvTextFile& operator=(const CsvTextFile&) = delete;

    // Opens (making it when missing), locks and empties the file for writing. lockFailed tells a failure of the lock
    // (the file is in use) from one of making or emptying it; a file this call made is removed again after a failed
    // lock, an existing one is left as it was.
    bool create(const std::string& name, bool& lockFailed);
    // Adds the line and CR LF; false when the block holding it could not be written (it is kept for another try).
    bool append(std::string_view line);
    // Writes what is held; false on a write error (what is held stays for another try).
    bool flush();
    bool closeWrite();

    // Opens an existing file for reading and checks its text (open, then check). False with failure() set when it
    // cannot be opened or locked, or (badLine() then not 0) when a line fails the check.
    bool openRead(const std::string& name);
    // Opens and locks an existing file for reading, unchecked.
    bool open(const std::string& name);
    // Reads the open file through once: false (the file closed) at the first line that is too long, holds a NUL or
    // is neither UTF-8 nor Windows-1252 text; otherwise back before the first line. Touches nothing but the file, so
    // it may run on a worker thread.
    bool check();
    // Refuses the file at the line, with what is wrong with it ("has more than ...").
    bool refuseLine(int line, std::string_view what);
    std::int64_t size() const { return size_; }
    Encoding encoding() const { return encoding_; }
    int badLine() const { return badLine_; }
    // The next line as UTF-8 without its line end, and the bytes it took in the file (line end included); false at
    // the end of the file or on a read error. A line longer than MaxLineBytes comes back empty, tooLong() set.
    bool readLine(std::string& line, std::int64_t& bytes);
    bool tooLong() const { return tooLong_; }
    // Number of the line last read, from 1, and the line end it had ("\r\n", "\n", or "" for a last line without).
    int lineNumber() const { return lineNumber_; }
    std::string_view lineEnd() const { return lineEnd_; }
    // Back before the first line; readAhead asks the system to read the file ahead of us.
    bool rewind(bool readAhead);
    void close();

    bool isOpen() const { return fd_ >= 0; }
    const Failure& failure() const { return failure_; }

    // Whether the text is well-formed UTF-8.
    static bool IsUtf8(std::string_view text);
    // Whether the text holds a multi-byte UTF-8 character (so it was meant as UTF-8).
    static bool HasUtf8Sequence(std::string_view text);
    // The Windows-1252 text as UTF-8; false when it holds a byte the code page leaves undefined.
    static bool Windows1252ToUtf8(std::string_view text, std::string& out);

private:
    bool fail(int error);
    bool refuseDataFile(const std::string& name);
    bool fill();

    int fd_ = -1;
    std::int64_t size_ = 0;
    Encoding encoding_ = Encoding::Utf8;
    int badLine_ = 0;
    int lineNumber_ = 0;
    std::string_view lineEnd_;
    Failure failure_;
    std::string buffer_; // written lines not yet out, or read bytes not yet taken
    std::size_t taken_ = 0;
    bool atEnd_ = false;
    bool atStart_ = true;
    bool tooLong_ = false;
};

} // namespace reports
